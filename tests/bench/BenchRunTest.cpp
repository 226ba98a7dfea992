// vellumax-bench as a user runs it: every step's line says whether it was refused or did not
// finish, and such a run exits non-zero.
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct BenchResult {
    int exitCode = -1;
    std::vector<QJsonObject> steps;
    QString errors;
};

BenchResult bench(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(VELLUMAX_BENCH), args);
    EXPECT_TRUE(p.waitForFinished(300000));
    BenchResult r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.errors = QString::fromLocal8Bit(p.readAllStandardError());
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty()) r.steps.push_back(QJsonDocument::fromJson(line).object());
    return r;
}

class BenchRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        csv = dir.filePath("in.csv");
        EXPECT_EQ(QProcess::execute(QStringLiteral(VELLUMAX_BENCH), {"generate", "30000", "6", csv}), 0);
    }
    QTemporaryDir dir;
    QString csv;
};

} // namespace

TEST_F(BenchRun, FinishedStepsExitZero) {
    const QString out = dir.filePath("out.csv");
    const BenchResult r = bench({"run", "--open", "csv", csv, "--column", "2", "--step", "Reverse Text", "--save", "csv", out});
    EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
    ASSERT_EQ(r.steps.size(), 3u);
    for (const QJsonObject& step : r.steps) {
        EXPECT_TRUE(step["finished"].toBool()) << step["step"].toString().toStdString();
        EXPECT_FALSE(step["refused"].toBool()) << step["step"].toString().toStdString();
        EXPECT_FALSE(step.contains("message"));
    }
    EXPECT_TRUE(QFileInfo(out).size() > 0);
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
        const BenchResult r = bench(QStringList{"run", "--open", "csv", csv} << c.steps);
        EXPECT_EQ(r.exitCode, 3);
        ASSERT_EQ(r.steps.size(), 2u) << r.errors.toStdString();
        EXPECT_TRUE(r.steps[0]["finished"].toBool());
        const QJsonObject& step = r.steps[1];
        EXPECT_EQ(step["step"].toString(), c.refusedStep);
        EXPECT_TRUE(step["refused"].toBool());
        EXPECT_FALSE(step["finished"].toBool());
        EXPECT_EQ(step["message"].toString(), c.message);
        EXPECT_FALSE(r.errors.contains("not built yet"));
    }
}

TEST_F(BenchRun, AStepStillRunningWhenTheWaitEndsEndsTheRun) {
    const BenchResult r = bench({"run", "--open", "csv", csv, "--step-timeout", "0", "--all-columns", "--step", "Reverse Text"});
    EXPECT_EQ(r.exitCode, 3);
    ASSERT_EQ(r.steps.size(), 1u);
    EXPECT_EQ(r.steps[0]["step"].toString(), "open csv");
    EXPECT_FALSE(r.steps[0]["finished"].toBool());
    EXPECT_FALSE(r.steps[0]["refused"].toBool());
    EXPECT_TRUE(r.errors.contains("did not finish"));
}
