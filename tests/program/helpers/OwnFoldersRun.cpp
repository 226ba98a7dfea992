// The program's start as main() makes it, with the password database's home taken from
// VELLUMAX_TEST_PASSWORD_HOME (so that a run as root never writes root's real home), then a user's
// few steps: Open TAB on the toolbar, Escape in the file dialog, and Ctrl+Q once the dialog is gone.
// Exits with the program's exit code; messages are printed on standard error, not shown.
#include "app/Startup.h"
#include "app/Vellumax.h"
#include "mainwindow/tbMain.h"
#include "mainwindow/wMain.h"
#include "platform/files/UserFolders.h"
#include "program/JobRegistration.h"
#include "support/Recorders.h"

#include <QAction>
#include <QFileDialog>
#include <QTest>
#include <QTimer>

#include <cstdlib>

namespace {

class TestPasswordHome : public platform::ProcessUserFolders {
public:
    std::optional<std::string> passwordHome(uid_t) const override {
        const char* home = std::getenv("VELLUMAX_TEST_PASSWORD_HOME");
        return home ? std::optional<std::string>(home) : std::nullopt;
    }
};

// Commands and keys go to the active window.
bool mainWindowActive() {
    wMain& main = wMain::Instance();
    main.activateWindow();
    return QTest::qWaitForWindowActive(&main);
}

void pressCtrlQ() {
    if (mainWindowActive()) QTest::keyClick(&wMain::Instance(), Qt::Key_Q, Qt::ControlModifier);
}

// Presses Escape in each file dialog as it shows, and Ctrl+Q once it is gone: its state is saved
// as it goes.
class UserAtTheKeys : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QFileDialog*>(watched);
        if (dialog && event->type() == QEvent::Show) {
            connect(dialog, &QObject::destroyed, [] { QTimer::singleShot(0, pressCtrlQ); });
            QTimer::singleShot(0, dialog, [dialog] { QTest::keyClick(dialog, Qt::Key_Escape); });
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    TestPasswordHome folders;
    platform::settleUserFolders(folders);
    Vellumax app(argc, argv);
    platform::setDefaultMessages([] { return std::make_unique<platform::PrintingMessages>(); });
    platform::setMessages(nullptr);
    platform::setDefaultMessageDialogs([] { return std::make_unique<PrintingMessageDialogs>(); });
    registerAllJobs();
    UserAtTheKeys user;
    app.installEventFilter(&user);
    QTimer::singleShot(0, [] {
        if (mainWindowActive()) wMain::Instance().tbMain1->tooOpenTAB->trigger();
    });
    return Startup::sRun(app, [] { wMain::Instance().show(); });
}
