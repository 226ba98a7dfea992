// vellumax-bench as a user runs it: every step's line says whether it was refused or did not
// finish, and a save's whether it wrote the file; a run where a step did not do its work exits
// non-zero.
#include "bench/BenchProcess.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Each test gets a fresh temporary folder and an input CSV that the bench's own generate command
// writes there; TheSameStepTwiceFinishesTwice relies on it holding 30000 rows.
class BenchRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        csv = dir.filePath("in.csv");
        // execute runs the generator to its end before any test body starts; a failed generate is
        // reported but does not stop the test.
        EXPECT_EQ(QProcess::execute(QStringLiteral(VELLUMAX_BENCH), {"generate", "30000", "6", csv}), 0);
    }
    QTemporaryDir dir;
    QString csv;
};

} // namespace

TEST_F(BenchRun, FinishedStepsExitZero) {
    const QString out = dir.filePath("out.csv");
    // The run has three steps (open, Reverse Text on column 2, save), and each step gives one
    // line.
    const BenchResult r = bench({"run", "--open", "csv", csv, "--column", "2", "--step", "Reverse Text", "--save", "csv", out});
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    ASSERT_EQ(r.steps.size(), 3u);
    for (const QJsonObject& step : r.steps) {
        EXPECT_TRUE(step["finished"].toBool()) << step["step"].toString().toStdString();
        EXPECT_FALSE(step["refused"].toBool()) << step["step"].toString().toStdString();
        EXPECT_FALSE(step.contains("message"));
    }
    // steps[1] is the Reverse Text line; only a save's line carries the "wrote" key.
    EXPECT_FALSE(r.steps[1].contains("wrote")) << "only saves write files";
    EXPECT_TRUE(r.steps[2]["wrote"].toBool());
    EXPECT_TRUE(QFileInfo(out).size() > 0);
}

// Both rows are inserted, and the two completion texts are equal.
TEST_F(BenchRun, TheSameStepTwiceFinishesTwice) {
    // Row 0 is chosen as the current row so that each Insert Blank Row has a place to insert.
    const BenchResult r = bench({"run", "--open", "csv", csv, "--current-row", "0", "--step", "Insert Blank Row",
                                 "--step", "Insert Blank Row"});
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    ASSERT_EQ(r.steps.size(), 3u);
    // Starts at the generated count, so the first insert must report 30001 rows and the second
    // 30002.
    int rows = 30000;
    for (const QJsonObject& step : {r.steps[1], r.steps[2]}) {
        EXPECT_TRUE(step["finished"].toBool());
        EXPECT_FALSE(step["refused"].toBool());
        EXPECT_TRUE(step["status"].toString().startsWith("Action Complete: 1 Row Inserted"));
        EXPECT_EQ(step["rows"].toInt(), ++rows);
    }
}

TEST_F(BenchRun, ASaveSaysWhetherItWroteTheFile) {
    const QString empty = dir.filePath("empty.csv");
    const QString text = dir.filePath("lines.txt");
    // An empty file gives an empty grid; the two-line text file is for the text opener.
    for (const auto& [path, content] : {std::pair{empty, QByteArray()}, std::pair{text, QByteArray("a\nb\n")}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const QString old = dir.filePath("old.csv");
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // old.csv starts as the 5 bytes "old,\r", so an overwrite shows as changed bytes.
        f.write("old,\r");
    }
    // One case per save target: the expected exit code, refusal and write flag, and the start of
    // the message. An empty message means the save line must carry no message at all.
    const struct {
        const char* name;
        QStringList open;
        QString out;
        int exitCode;
        bool refused;
        bool wrote;
        QString message;  // its start
    } cases[] = {
        {"rows, a new file", {"csv", csv}, dir.filePath("new.csv"), 0, false, true, ""},
        {"rows, over an older file", {"csv", csv}, old, 0, false, true, ""},
        // Nothing to write is no failure, but no file is written either.
        {"an empty grid", {"csv", empty}, dir.filePath("none.csv"), 0, false, false, "the grid is empty: no file written"},
        {"an empty grid, an older file kept", {"csv", empty}, old, 0, false, false, "the grid is empty"},
        {"into a missing folder", {"csv", csv}, dir.filePath("missing/out.csv"), 3, true, false,
         "The File Could Not Be Saved ..."},
        {"a text file as CSV", {"text", text}, dir.filePath("text.csv"), 3, true, false,
         "You Cannot Save a Text File as a CSV ..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the target's bytes before the run, or empty if it is missing. Cases share old.csv,
        // so the "older file kept" case compares against what the earlier "over an older file"
        // case wrote there, not against "old,\r".
        const QByteArray oldBytes = [&] {
            QFile f(c.out);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // Two steps, the open and the save, so exactly two lines are expected.
        const BenchResult r = bench(QStringList{"run", "--open"} << c.open << "--save" << "csv" << c.out);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.errors.toStdString();
        ASSERT_EQ(r.steps.size(), 2u) << r.errors.toStdString();
        const QJsonObject& save = r.steps[1];
        EXPECT_EQ(save["step"].toString(), "save csv");
        EXPECT_EQ(save["refused"].toBool(), c.refused);
        EXPECT_EQ(save["finished"].toBool(), !c.refused);
        ASSERT_TRUE(save.contains("wrote"));
        EXPECT_EQ(save["wrote"].toBool(), c.wrote);
        EXPECT_EQ(save.contains("message"), !c.message.isEmpty());
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(save["message"].toString().startsWith(c.message)) << save["message"].toString().toStdString();
        }
        QFile written(c.out);
        const QByteArray now = written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
        // A written save of the generated grid runs well past 1000 bytes and differs from the file
        // it replaced; an unwritten save must leave the bytes exactly as they were.
        if (c.wrote) EXPECT_TRUE(now.size() > 1000 && now != oldBytes);
        else EXPECT_EQ(now, oldBytes);
        // The file may exist only if this save wrote it or it had content before. For example,
        // none.csv had no bytes and was not written, so it must not exist.
        EXPECT_EQ(QFileInfo::exists(c.out), c.wrote || !oldBytes.isEmpty());
    }
}

TEST_F(BenchRun, RefusedStepsSayWhyAndTheRunFails) {
    const struct {
        const char* name;
        QStringList steps;
        QString refusedStep;
        QString message;
    } cases[] = {
        {"no column chosen", {"--step", "Reverse Text"}, "Reverse Text",
         "Please Click a Column Heading to Choose a Column ..."},
        {"no column chosen, dialog item", {"--step", "Replace Text", "--input", "a", "--replace", "b"}, "Replace Text",
         "Please Click a Column Heading to Choose a Column ..."},
        {"a column list naming no column", {"--step", "Show Duplicate Rows - Specific Columns", "--input", "99"},
         "Show Duplicate Rows - Specific Columns", "Please Enter Valid Column Numbers ..."},
        {"no such item", {"--step", "Polish the Grid"}, "Polish the Grid", "no such action-list item"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens the CSV with no column chosen, then runs one step that must be refused.
        // A refusal ends the run with exit code 3 and no line after the refused step.
        const BenchResult r = bench(QStringList{"run", "--open", "csv", csv} << c.steps);
        EXPECT_EQ(r.exitCode, 3);
        ASSERT_EQ(r.steps.size(), 2u) << r.errors.toStdString();
        // The open itself still finished; only the second step is refused.
        EXPECT_TRUE(r.steps[0]["finished"].toBool());
        const QJsonObject& step = r.steps[1];
        EXPECT_EQ(step["step"].toString(), c.refusedStep);
        EXPECT_TRUE(step["refused"].toBool());
        EXPECT_FALSE(step["finished"].toBool());
        EXPECT_EQ(step["message"].toString(), c.message);
        // The refusal must not appear on the error output as an item that is not built yet.
        EXPECT_FALSE(r.errors.contains("not built yet"));
    }
}

// With no wait at all the open, which runs on a cooperative thread and so only from the event
// loop, cannot have finished, however fast the machine.
TEST_F(BenchRun, AStepStillRunningWhenTheWaitEndsEndsTheRun) {
    // A step timeout of 0 gives the open no time at all. The run stops after the open's line, so
    // the Reverse Text step never gets a line.
    const BenchResult r = bench({"run", "--open", "csv", csv, "--step-timeout", "0", "--all-columns", "--step", "Reverse Text"});
    EXPECT_EQ(r.exitCode, 3);
    ASSERT_EQ(r.steps.size(), 1u);
    EXPECT_EQ(r.steps[0]["step"].toString(), "open csv");
    EXPECT_FALSE(r.steps[0]["finished"].toBool());
    EXPECT_FALSE(r.steps[0]["refused"].toBool());
    // The unfinished step is reported on the error output, not in the JSON line.
    EXPECT_TRUE(r.errors.contains("did not finish"));
}
