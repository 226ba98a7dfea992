/*
 * Runs vellumax-bench as a separate process with the given arguments and waits up to 300000 ms for
 * it to end. It collects the exit code, the error output, and one JSON object for each non-blank
 * output line.
 */
#include "bench/BenchProcess.h"

#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

BenchResult bench(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(VELLUMAX_BENCH), args);
    EXPECT_TRUE(p.waitForFinished(300000));
    BenchResult r;
    // A crash is reported as -1, so it can never pass for a real exit code such as 0 or 3.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.errors = QString::fromLocal8Bit(p.readAllStandardError());
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty()) r.steps.push_back(QJsonDocument::fromJson(line).object());
    return r;
}
