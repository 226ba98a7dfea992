// How the program ends: Ctrl+Q ends it from every window, and every window still open stores its
// place, whether the run ends by closing the main window (the application's quit, which asks each
// window to close) or by the event loop ending with no window closed.
#include "app/Startup.h"
#include "app/Vellumax.h"
#include "app/mCodeBaseCsh.h"
#include "app/UpdateEntry.h"
#include "app/mMenu.h"
#include "mainwindow/wFind.h"
#include "mainwindow/wMain.h"
#include "support/Recorders.h"
#include "windows/cAutoUpdate.h"
#include "windows/wAbout.h"
#include "windows/wAutoUpdate.h"
#include "windows/wGeneralSettings.h"
#include "windows/wHelp.h"
#include "windows/wViewWinSettings.h"

#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

std::optional<mCodeBaseCsh::WindowRecord> stored(const QString& name) {
    if (const auto rows = mCodeBaseCsh::SQL_f_Cache_FetchAllWindowSettings())
        for (const auto& r : *rows)
            if (r.name == name) return r;
    return std::nullopt;
}

} // namespace

TEST(QuitProgram, WindowsLeftOpenKeepTheirPlacesWhenTheProgramEnds) {
    RecordMessages messages;
    AppOrThrow().SETpPrefsDelete(false);
    struct Ending {
        const char* name;
        std::function<void(wMain&)> end;
    } endings[] = {
        {"main window closed", [](wMain& m) { m.close(); }},
        {"loop ended, no window closed", [](wMain&) { QCoreApplication::exit(0); }},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        QFile::remove(mCodeBaseCsh::fCacheFilePath());
        Startup::sLaunch(*App(), [] { wMain::Instance().show(); });
        QPointer<wMain> main = wMain::Existing();
        ASSERT_FALSE(main.isNull());
        main->move(120, 150);

        struct Open {
            QString name;
            QPointer<QWidget> window;
            QPoint at;
            QSize grownBy;
            QRect place = {};
        } open[] = {
            {"wIHelp", &wHelp::Instance(), {230, 170}, {50, 60}},
            {"About", &wAbout::Instance(), {310, 190}, {}},
            {"Preferences", &wGeneralSettings::Instance(), {350, 210}, {}},
            {"Main", main.data(), {120, 150}, {30, 0}},
        };
        for (Open& o : open) {
            o.window->show();
            o.window->move(o.at);
            o.window->resize(o.window->size() + o.grownBy);
            o.place = QRect(o.window->pos(), o.window->size());
        }

        // The real loop; an ending that does not end it fails the test.
        QTimer::singleShot(0, main.data(), [&] {
            e.end(*main);
            QTimer::singleShot(0, [] { QCoreApplication::exit(1); });
        });
        EXPECT_EQ(QApplication::exec(), 0);

        for (const Open& o : open) {
            SCOPED_TRACE(o.name.toStdString());
            const auto row = stored(o.name);
            ASSERT_TRUE(row.has_value());
            EXPECT_EQ(QRect(row->left, row->top, row->width, row->height), o.place);
        }
        for (const Open& o : open) delete o.window.data();
    }
    EXPECT_TRUE(messages.all().empty());
}

TEST(QuitProgram, CtrlQEndsTheProgramFromEveryWindow) {
    RecordMessages messages;
    AppOrThrow().SETpPrefsDelete(false);
    struct Window {
        const char* name;
        std::function<QWidget*()> open;
    } windows[] = {
        {"main window", [] { return wMain::Existing(); }},
        {"Help", [] { return &wHelp::Instance(); }},
        {"About", [] { return &wAbout::Instance(); }},
        {"Preferences", [] { return &wGeneralSettings::Instance(); }},
        {"window settings", [] { return &wViewWinSettings::Instance(); }},
        {"update download", [] { return &wAutoUpdate::Instance(); }},
        // Window-modal over the main window, whose menu bar it blocks.
        {"find dialog", [] {
             wFind::Instance().showOverMain();
             return &wFind::Instance();
         }},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        Startup::sLaunch(*App(), [] { wMain::Instance().show(); });
        QPointer<wMain> main = wMain::Existing();
        ASSERT_FALSE(main.isNull());
        QPointer<QWidget> window = w.open();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));

        // The real loop: the key must end it; a key that does nothing leaves it to the fallback.
        QTimer::singleShot(0, window, [&] {
            QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
            QTimer::singleShot(0, [] { QCoreApplication::exit(1); });
        });
        EXPECT_EQ(QApplication::exec(), 0);
        // Quit closes every window as it ends the program.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(main.isNull());
        EXPECT_TRUE(window.isNull());
        delete main.data();
    }
    EXPECT_TRUE(messages.all().empty());
}

// A message box opened by a job of the main window, here the update check's answer when there is
// no service: it has no cancel button, and the key still ends the program.
TEST(QuitProgram, CtrlQEndsTheProgramFromAMessageBox) {
    AppOrThrow().SETpPrefsDelete(false);
    // The real box, and the real check.
    platform::setDefaultMessageDialogs({});
    cAutoUpdate::sRegister();
    const auto restore = qScopeGuard([] {
        platform::setDefaultMessageDialogs([] { return std::make_unique<PrintingMessageDialogs>(); });
        mCodebaseStd::setUpdateCheck({});
        mCodebaseStd::SETpUpdateHost(QString());
    });
    // Nothing listens there: the check fails at once.
    mCodebaseStd::SETpUpdateHost(QStringLiteral("http://127.0.0.1:1"));
    Startup::sLaunch(*App(), [] { wMain::Instance().show(); });
    QPointer<wMain> main = wMain::Existing();
    ASSERT_FALSE(main.isNull());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));

    QPointer<QMessageBox> box;
    QString shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* open = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!open || !open->isActiveWindow()) return;
        watch.stop();
        box = open;
        shown = open->text();
        QTest::keyClick(open, Qt::Key_Q, Qt::ControlModifier);
        QTimer::singleShot(0, [] { QCoreApplication::exit(1); });
    });
    watch.start(1);
    QTimer::singleShot(0, main.data(), [] { mMenu::Instance().item(QStringLiteral("FileCheckForUpdates"))->trigger(); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(shown, "Version Download for VELLUMAX_LINUX\nCurrently Unavailable ...");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.isNull());
    delete main.data();
}

TEST(QuitProgram, MenusOpenedKeepTheirEntries) {
    Startup::sLaunch(*App(), [] { wMain::Instance().show(); });
    QPointer<wMain> main = wMain::Existing();
    ASSERT_FALSE(main.isNull());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    mMenu& bar = mMenu::Instance();
    for (const QString& name : bar.entryNames("")) {
        SCOPED_TRACE(name.toStdString());
        QMenu* menu = bar.menu(name);
        const QList<QAction*> entries = menu->actions();
        menu->popup(main->mapToGlobal(QPoint(20, 20)));
        ASSERT_TRUE(QTest::qWaitForWindowActive(menu));
        EXPECT_EQ(menu->actions(), entries);
        menu->hide();
    }
    delete main.data();
}
