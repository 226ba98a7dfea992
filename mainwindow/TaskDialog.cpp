#include "mainwindow/TaskDialog.h"

#include "app/ViewFonts.h"
#include "app/mCodeBaseGlv.h"
#include "mainwindow/wMain.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

// Base for the task dialogs. The constructor sets the font, delete-on-close and window modality.
// Subclasses build their controls with addGroup(), addTextArea() and addHint() from design
// coordinates, then call setUp(), which adds Proceed and Cancel and fixes the size. Proceed goes
// through idleMain() and startTask(). Any close runs closeEvent(), which stores the place and
// drops the single instance, because the dialog is deleted.
TaskDialog::TaskDialog(QWidget* parent, const QString& windowName, const QString& title)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), place_(this, windowName) {
    setFont(ViewFonts::font(QStringLiteral("System")));
    // Closing destroys the dialog, which is why closeEvent() has forgetInstance() drop the
    // accessor's reference.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(title);
}

QGroupBox* TaskDialog::addGroup(const QRect& r, const QString& caption) {
    auto* g = new QGroupBox(caption, this);
    g->setGeometry(r);
    g->setFont(ViewFonts::smallSystem());
    return g;
}

platform::TextArea* TaskDialog::addTextArea(QGroupBox* group, const QRect& r) {
    auto* e = new platform::TextArea(group);
    // r is in window coordinates, but the area is a child of the group, so it is shifted by the
    // group's top-left. For example, (29,32) in a group at (20,6) becomes (9,26).
    e->setGeometry(r.translated(-group->geometry().topLeft()));
    e->setFont(ViewFonts::font(QStringLiteral("System")));
    e->setTabChangesFocus(true);
    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    // The selection shows only while the field is active.
    p.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    e->setPalette(p);
    return e;
}

QLabel* TaskDialog::addHint(const QRect& r, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setGeometry(r);
    l->setFont(ViewFonts::smallSystem());
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    return l;
}

void TaskDialog::setUp(const QSize& designSize, int buttonTop) {
    // Buttons are 30 px tall on platform "L" and 20 px elsewhere.
    const int buttonHeight = mCodeBaseGlv::GETpPlatform() == QLatin1String("L") ? 30 : 20;
    pbProceed = new QPushButton(QStringLiteral("Proceed"), this);
    pbProceed->setGeometry(195, buttonTop, 80, buttonHeight);
    pbCancel = new QPushButton(QStringLiteral("Cancel"), this);
    pbCancel->setGeometry(103, buttonTop, 80, buttonHeight);
    // With no default or auto-default button, Return presses neither Proceed nor Cancel.
    for (QPushButton* b : {pbProceed, pbCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(pbProceed, &QPushButton::clicked, this, &TaskDialog::pbProceed_Action);
    connect(pbCancel, &QPushButton::clicked, this, &TaskDialog::pbCancel_Action);
    // Like a sheet, the dialog opens over the main window; a stored place is not applied.
    setFixedSize(designSize);
}

void TaskDialog::pbCancel_Action() {
    cancelSteps();
    close();
}

void TaskDialog::showOverMain() {
    show();
    activateWindow();
}

wMain* TaskDialog::idleMain() {
    wMain* w = wMain::Existing();
    // Returns null when no main window exists or a job is running, so Proceed then does nothing.
    return w && !w->busy() ? w : nullptr;
}

bool TaskDialog::startTask(wMain& w, ActionTable::Dialog dialog, int number, const QString& text,
                           const QString& replacement) {
    ActionTable::runDialogTask(dialog, number, w, {text, replacement, this});
    // A true result means the task left the window busy, that is, a job began.
    return w.busy();
}

void TaskDialog::closeEvent(QCloseEvent* event) {
    // Only a window-manager close runs the cancel steps here; Cancel has already run them before
    // calling close().
    if (event->spontaneous()) cancelSteps();
    place_.store();
    // The reference is dropped before the widget is deleted.
    forgetInstance();
    event->accept();
}

QWidget* TaskDialog::mainWindow() { return wMain::Existing(); }
