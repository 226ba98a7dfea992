// Where the open and save dialogs of the main window start: the user's home folder at first, then
// the folder of the file last chosen in either; the suggested name stays the format's own.
#include "IoTestSupport.h"
#include "support/Recorders.h"

#include "app/mCodeBaseGlv.h"
#include "io/Register.h"
#include "mainwindow/ActionTable.h"
#include "mainwindow/wMain.h"
#include "platform/threads/CooperativeThread.h"

#include <QDir>
#include <QScopeGuard>
#include <gtest/gtest.h>

// The test resets the program state, registers the io jobs and scripts the dialog answers. Both
// scope guards also undo the table and the dialogs if an ASSERT leaves early.
TEST(FileDialogFolder, DialogsStartWhereTheUserLastWentInEither) {
    mCodeBaseGlv::resetAll();
    mCodeBaseGlv::SETpPlatform(QStringLiteral("L"));
    ActionTable::clear();
    const auto clearTable = qScopeGuard([] { ActionTable::clear(); });
    io::registerJobs();
    auto answers = std::make_unique<FileDialogAnswers>();
    FileDialogAnswers* dialogs = answers.get();
    platform::setFileDialogs(std::move(answers));
    const auto resetDialogs = qScopeGuard([] { platform::setFileDialogs(nullptr); });
    auto w = std::make_unique<wMain>();
    w->show();

    QTemporaryDir first, second;
    ASSERT_TRUE(QDir(second.path()).mkpath("deeper"));
    const QString deeper = second.filePath("deeper");
    // A cancelled dialog changes nothing. A chosen file moves the next start, of an open or a
    // save, to that file's folder: home, home, then first, second, second, second, then deeper,
    // then second again after OpenTAB chooses second/out.txt.
    struct Step {
        const char* starter;
        QString answer;  // empty: cancelled
        QString startsIn;
    } steps[] = {
        {"OpenCSV", QString(), QDir::homePath()},
        {"OpenCSV", iotest::writeFile(first, "in.csv", "a,b\n"), QDir::homePath()},
        {"SaveTAB", second.filePath("out.txt"), first.path()},
        {"OpenText", QString(), second.path()},
        {"SaveCSV", QString(), second.path()},
        {"SaveCSV", deeper + "/out.csv", second.path()},
        {"OpenTAB", second.filePath("out.txt"), deeper},
        {"SaveXLS", QString(), second.path()},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.starter);
        // The same answer serves whichever kind of dialog the starter opens.
        dialogs->openPath = dialogs->savePath = s.answer;
        // The count before the starter runs, so each starter must open exactly one dialog.
        const qsizetype asked = dialogs->startFolders.size();
        ASSERT_TRUE(ActionTable::runStarter(QLatin1String(s.starter), *w));
        // The starter's job runs on a cooperative thread, so it is waited for before its dialog is
        // checked.
        ASSERT_TRUE(platform::waitForThreads(60000));
        ASSERT_EQ(dialogs->startFolders.size(), asked + 1);
        EXPECT_EQ(dialogs->startFolders.last(), s.startsIn);
    }
    // Only the four saves suggest a name, and the cancelled ones do too: SaveTAB, SaveCSV,
    // SaveCSV, SaveXLS.
    EXPECT_EQ(dialogs->suggested,
              (QStringList{"Vellumax.txt", "Vellumax.csv", "Vellumax.csv", "Vellumax.xls"}));

    w.reset();
    platform::setFileDialogs(nullptr);
    // After the window is gone and the default dialogs are back, the start is home again; the
    // folder is not remembered from one run to the next.
    EXPECT_EQ(platform::fileDialogs().startFolder(), QDir::homePath()) << "each run starts at home";
}
