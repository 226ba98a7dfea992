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

struct RowLayout {
    int firstColumn = 1;
    int columnEnd = 1;       // one past the last column written
    QString delimiter;       // after every cell, the last one included
    bool quote = false;      // quote the cells that need it
};

// Called with the grid index of each row as it is written (or of the last of several).
using WriteProgress = std::function<void(int row)>;

struct ExportOptions {
    // Format and encode rows on worker threads in chunks written in order, where the encoding
    // allows; the bytes are those of the writing row by row. This thread waits without giving way
    // while the workers read the grid, so nothing changes it meanwhile.
    bool parallel = false;
    int firstChunkRows = 4096;
    int firstBatchChunks = 0;   // 0: one chunk for each thread
};

// Appends one row's line, its CR included.
void appendRow(QString& line, const platform::GridStore& grid, int row, const RowLayout& layout);

// Writes every row, or only those whose flag is set in `onlyRows` when it is given.
void writeRows(const platform::GridStore& grid, const RowLayout& layout, const std::vector<bool>* onlyRows,
               platform::LineWriter& out, const WriteProgress& progress, const ExportOptions& options = {});

// The parallel writing: false, with nothing written, when the encoding cannot be cut at lines.
bool writeInChunks(const platform::GridStore& grid, const RowLayout& layout, const std::vector<bool>* onlyRows,
                   platform::LineWriter& out, const WriteProgress& progress, const ExportOptions& options);

} // namespace io
