#pragma once
// What the find, insert and columns dialogs share: a fixed-size dialog shown window-modal over the
// main window without waiting, laid out by design coordinates; its place is stored under its name
// when it closes.
#include "app/SingleWindow.h"
#include "app/WindowPlacement.h"
#include "mainwindow/ActionTable.h"
#include "platform/textbox/TextArea.h"

#include <QDialog>
#include <QRect>

class QGroupBox;
class QLabel;
class QPushButton;
class wMain;

class TaskDialog : public QDialog {
    Q_OBJECT
public:
    // Controls every task dialog has; the rest are the dialog's own.
    QGroupBox* grp1 = nullptr;
    QPushButton* pbProceed = nullptr;
    QPushButton* pbCancel = nullptr;

    // Shows the dialog over the main window; the main window waits for it, the caller does not.
    void showOverMain();
    // Starts the dialog's task with what it holds now.
    virtual void pbProceed_Action() = 0;
    // Cancel: the dialog's own steps, then close.
    void pbCancel_Action();

protected:
    TaskDialog(QWidget* parent, const QString& windowName, const QString& title);

    // Controls at window coordinates, also inside a group box.
    QGroupBox* addGroup(const QRect& r, const QString& caption);
    platform::TextArea* addTextArea(QGroupBox* group, const QRect& r);
    QLabel* addHint(const QRect& r, const QString& text);

    // Adds Proceed and Cancel at the given top (taller on platform "L") and fixes the size.
    void setUp(const QSize& designSize, int buttonTop);

    // The parent of new dialogs.
    static QWidget* mainWindow();
    // The main window when a task may start now (it exists and no job runs), else nullptr.
    static wMain* idleMain();
    // Hands the inputs to the task registered for the number; true when a job began.
    bool startTask(wMain& w, ActionTable::Dialog dialog, int number, const QString& text,
                   const QString& replacement = QString());

    // The dialog's own Cancel steps (flag, number); also run when the window manager closes it.
    virtual void cancelSteps() = 0;
    // Drops the accessor's reference: a closed dialog is gone.
    virtual void forgetInstance() = 0;

    void closeEvent(QCloseEvent* event) override;
    // No cancel button: Escape does nothing.
    void reject() override {}

private:
    WindowPlace place_;
};

// One instance at a time, reached through Instance(); a closed dialog is gone and the next
// Instance() builds a fresh one with its design values, over the main window.
template <class D>
class SingleTaskDialog : public TaskDialog, public SingleWindow<D> {
public:
    static D& Instance() { return SingleWindow<D>::Instance(mainWindow()); }

protected:
    using TaskDialog::TaskDialog;
    void forgetInstance() override { SingleWindow<D>::forget(); }
};
