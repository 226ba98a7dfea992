/*
 * Finds the line starting with the field and a colon in /proc/self/status and turns its kB value
 * into MB, e.g. 2048 gives 2.0.
 */
#include "bench/ProcessMemory.h"

#include <QByteArray>
#include <QFile>
#include <QString>

double statusMb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (!line.startsWith(key)) continue;
        return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}
