#pragma once
// vellumax-bench run as a user runs it, a process of its own: its exit code, its JSON lines, and
// what it said on its error output.
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

struct BenchResult {
    int exitCode = -1;
    std::vector<QJsonObject> steps;
    QString errors;
};

BenchResult bench(const QStringList& args);
