// The program's own registration, no recorders: every action-list item that starts a job, every
// dialog's hand-over number and every toolbar and menu command reaches a job some folder registered.
#include "app/mMenu.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/ActionTable.h"
#include "mainwindow/tbMain.h"
#include "mainwindow/wMain.h"
#include "program/JobRegistration.h"
#include "support/PrintQString.h"

#include <QAction>
#include <QStringList>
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

// The list's task items as "text (number)": all of them, or those with no job behind them.
QStringList taskItems(bool withoutAJobOnly) {
    QStringList items;
    for (const ActionList::Folder& folder : ActionList::folders())
        for (const ActionList::TaskItem& item : folder.items)
            if (!withoutAJobOnly || !ActionTable::hasJob(item))
                items << QStringLiteral("%1 (%2)").arg(QLatin1String(item.text)).arg(item.number);
    return items;
}

} // namespace

TEST_F(JobRegistration, EveryActionListTaskReachesARegisteredJob) {
    EXPECT_EQ(taskItems(true), QStringList());
    // The check is not blind: with nothing registered, no item reaches a job.
    ActionTable::clear();
    EXPECT_EQ(taskItems(true), taskItems(false));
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
