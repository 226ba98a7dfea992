#pragma once
// Small helpers of the io tests: files in a temporary folder and grids as text.
#include "platform/grid/GridStore.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace iotest {

inline QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
    f.write(bytes);
    return path;
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return f.readAll();
}

// Each row as its cells joined by "|", column 0 included, every column of the grid.
inline QStringList rowsOf(const platform::GridStore& grid) {
    QStringList rows;
    for (int r = 0; r < grid.ListCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.ColumnCount(); ++c) cells << grid.Cell(r, c);
        rows << cells.join(u'|');
    }
    return rows;
}

// Fills a grid with rows of data cells, numbering column 0 from 1.
inline void fill(platform::GridStore& grid, int columns, const std::vector<QStringList>& rows) {
    grid.DeleteAllRows();
    grid.SetColumnCount(columns);
    int n = 0;
    for (const QStringList& cells : rows) {
        QStringList all{QString::number(++n)};
        all += cells;
        std::vector<QString> v(all.begin(), all.end());
        grid.AddRow(std::span<const QString>(v));
    }
}

} // namespace iotest
