#pragma once
// The Help window: a topic pop-up over a read-only help text, with a toolbar that speaks or prints
// the text. One instance at most; closing it ends the instance.
#include "app/SingleWindow.h"
#include "app/WindowPlacement.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class tbHelp;

class wHelp : public QMainWindow, public SingleWindow<wHelp> {
    Q_OBJECT
    friend class SingleWindow<wHelp>;

public:
    ~wHelp() override;

    // Controls, in the order they are created.
    QGroupBox* grpHelp = nullptr;
    QPlainTextEdit* edtHelpText = nullptr;
    QComboBox* popupHELP = nullptr;
    tbHelp* tbHelp1 = nullptr;

    void popupHELP_Change();
    void tbHelp1_Action(QAction* item);
    // A contextual click pops up the Edit menu; the press always goes on to the text.
    bool edtHelpText_MouseDown(int x, int y, bool contextualClick);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    wHelp();
    void _CreateControls0();
    void sSetupWindow();
    void sGetWindowPosition();
    void sPopulateMenu();
    void sCloseWindow();
    void sPrint();
    void sSpeak();
    void hQuickStart();
    void hIntroduction();
    void hWindows();
    void hMenus();
    void hRemove();
    void sShowPage(const QStringList& paragraphs);
    // The pop-up's rows in order, each with its page.
    static const std::vector<std::pair<QString, void (wHelp::*)()>>& fTopics();

    const QString pWindowName = QStringLiteral("wIHelp");
    WindowPlace place_{this, pWindowName};
};
