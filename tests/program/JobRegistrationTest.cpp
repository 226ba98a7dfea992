// The program's own registration, no recorders: every action-list item that starts a job, every
// dialog's hand-over number and every toolbar and menu command reaches a job some folder registered.
#include "app/mMenu.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/ActionTable.h"
#include "mainwindow/tbMain.h"
#include "mainwindow/wMain.h"
#include "program/JobRegistration.h"

#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class JobRegistration : public ::testing::Test {
protected:
    void SetUp() override {
        ActionTable::clear();
        registerAllJobs();
    }
    void TearDown() override { ActionTable::clear(); }
};

} // namespace

TEST_F(JobRegistration, EveryActionListTaskReachesARegisteredJob) {
    for (const ActionList::Folder& folder : ActionList::folders())
        for (const ActionList::TaskItem& item : folder.items)
            EXPECT_TRUE(ActionTable::hasJob(item)) << folder.name << " / " << item.text << " / number " << item.number;
}

TEST_F(JobRegistration, EveryToolbarAndMenuCommandCanActInTheMainWindow) {
    wMain w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    mMenu& bar = mMenu::Instance();
    bar.refreshEnabling();

    for (const QAction* a : w.tbMain1->actions()) EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    // The Edit menu follows the focused text field; the update check registers apart, at start.
    for (const char* menu : {"FileMenu", "ActionsMenu", "HelpMenu"})
        for (const QString& name : bar.entryNames(QLatin1String(menu))) {
            const QAction* a = bar.item(name);
            if (a->isSeparator() || name == QLatin1String("FileCheckForUpdates")) continue;
            EXPECT_TRUE(a->isEnabled()) << name.toStdString();
        }
}
