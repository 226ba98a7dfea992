// The bench judges a save by the program's own account, not by the path: a save the program
// reports as failed wrote nothing, whatever became of the path meanwhile.
#include "support/FileFaults.h"
#include "support/Recorders.h"

#include "bench/StepOutcome.h"
#include "mainwindow/ActionTable.h"
#include "mainwindow/wMain.h"
#include "platform/threads/CooperativeThread.h"
#include "program/JobRegistration.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The fixture builds the main window with a 1000-row, 3-column grid, sends its messages to `said`,
// and answers the save dialog from `dialogs`. TearDown undoes each of these in reverse.
class BenchSave : public ::testing::Test {
protected:
    void SetUp() override {
        // The table is emptied and then refilled, so that SaveChoice is the registered job and
        // nothing from another test remains.
        ActionTable::clear();
        registerAllJobs();
        platform::setMessages(std::make_unique<Said>(said));
        auto d = std::make_unique<FileDialogAnswers>();
        dialogs = d.get();
        platform::setFileDialogs(std::move(d));
        w = new wMain;
        w->show();  // the watch sees a job's work begin as its wheel is shown
        platform::GridStore& grid = w->lstGrid->store();
        grid.SetColumnCount(3);
        // Row r holds "r", "ar" and "br", e.g. "1", "a1", "b1", so the grid is never empty and
        // judgeSave is not told it is empty.
        for (int r = 1; r <= 1000; ++r) {
            const QString cells[] = {QString::number(r), QStringLiteral("a%1").arg(r), QStringLiteral("b%1").arg(r)};
            grid.AddRow(std::span<const QString>(cells));
        }
        w->pOutput = 2;  // CSV
    }
    void TearDown() override {
        // Waits for every cooperative thread first, so that no job still uses the window when it
        // is deleted.
        platform::waitForThreads();
        delete w;
        platform::setFileDialogs(nullptr);
        // The Said sink holds a reference to `said`, so it is removed here, before the fixture and
        // its list go away.
        platform::setMessages(nullptr);
        ActionTable::clear();
    }

    // Saves as the bench's save step does, and judges it.
    Outcome save() {
        // Cleared so that the outcome is judged only on what this save said.
        said.clear();
        // The watch is made before the starter runs, so it is in place when the job's work begins.
        const StepWatch watch(*w);
        ActionTable::runStarter(QStringLiteral("SaveChoice"), *w);
        Outcome outcome = watch.settle(60000, said);
        // The save is judged from what the watch saw saved and from whether the grid is empty, as
        // the bench judges it.
        judgeSave(outcome, watch.savedFile(), w->lstGrid->ListCount() == 0);
        return outcome;
    }

    // What the program says, as the bench keeps it.
    class Said : public platform::MessageSink {
    public:
        explicit Said(QStringList& log) : log_(log) {}
        void information(const QString& t) override { log_ << t; }
        void warning(const QString& t) override { log_ << t; }
        void plain(const QString& t) override { log_ << t; }

    private:
        QStringList& log_;
    };

    QStringList said;
    QTemporaryDir dir;
    FileDialogAnswers* dialogs = nullptr;
    wMain* w = nullptr;
};

TEST_F(BenchSave, WroteIsWhatTheSaveSaid) {
    using platform::FileStep;
    const QString out = dir.filePath(QStringLiteral("out.csv"));
    const QByteArray name = QFile::encodeName(out);
    // Makes the swap happen once: the first file step of the save replaces the target file with a
    // folder of the same name.
    std::atomic<bool> swapped{false};
    const struct {
        const char* name;
        std::function<int(FileStep, qint64)> fault;
        bool wrote;
        const char* message;  // its start
    } cases[] = {
        {"written", nullptr, true, ""},
        {"the disk full", [](FileStep step, qint64) { return step == FileStep::Write ? ENOSPC : 0; }, false,
         "The File Could Not Be Saved ..."},
        // The path changes, but the save cannot put its file there.
        {"the target swapped for a folder during the save",
         [&](FileStep, qint64) {
             // exchange returns the value it replaced, so only the first call deletes the file and
             // makes the folder; later calls change nothing and return 0, so no file step fails.
             if (!swapped.exchange(true)) {
                 ::unlink(name.constData());
                 ::mkdir(name.constData(), 0700);
             }
             return 0;
         },
         false, "The File Could Not Be Saved ..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::rmdir(name.constData());
        QFile old(out);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old,\r") == 5);
        old.close();
        dialogs->savePath = out;
        const Outcome outcome = [&] {
            // The fault exists only for this one save and is gone before the checks.
            const InjectFileFault fault(c.fault);
            return save();
        }();
        // A failed save still counts as finished and not refused; the failure shows only in wrote
        // and failed.
        EXPECT_TRUE(outcome.finished);
        EXPECT_FALSE(outcome.refused);
        ASSERT_TRUE(outcome.wrote.has_value());
        EXPECT_EQ(*outcome.wrote, c.wrote);
        EXPECT_EQ(outcome.failed, !c.wrote);
        if (*c.message)
            EXPECT_TRUE(outcome.message.startsWith(QLatin1String(c.message))) << outcome.message.toStdString();
        else
            EXPECT_TRUE(outcome.message.isEmpty()) << outcome.message.toStdString();
    }
    // Proves that the folder case really reached a file step and swapped the target.
    EXPECT_TRUE(swapped);
}

} // namespace
