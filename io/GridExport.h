#pragma once
// Writing grid rows as delimited lines, without any window. Every cell is followed by the
// delimiter and every line ends with a CR; no header, no byte-order mark of our own.
#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

namespace platform {
class GridStore;
class LineWriter;
}

namespace io {

// A cell that would not read back as it is: it holds the delimiter, a CR or an LF, or begins with
// a double quote. With a delimiter of several characters, also a cell whose end and the delimiter
// after it hold the delimiter earlier.
bool needsQuotes(QStringView cell, QStringView delimiter);

// Appends the cell, quoted with its inner quotes doubled when it needs it.
void appendField(QString& out, QStringView cell, QStringView delimiter);
// Appends the cell quoted, its inner quotes doubled.
void appendQuoted(QString& out, QStringView cell);

struct RowLayout {
    int firstColumn = 1;
    int columnEnd = 1;       // one past the last column written
    QString delimiter;       // after every cell, the last one included
    bool quote = false;      // quote the cells that need it
};

// Called with the grid index of each row as it is written.
using WriteProgress = std::function<void(int row)>;

// Writes every row, or only those whose flag is set in `onlyRows` when it is given.
void writeRows(const platform::GridStore& grid, const RowLayout& layout, const std::vector<bool>* onlyRows,
               platform::LineWriter& out, const WriteProgress& progress);

} // namespace io
