#pragma once
// Reading a file into the grid store, without any window: row numbers in column 0, data from
// column 1, the field cap, the row limit and the end-of-file column rule.
#include <QString>

#include <cstdint>
#include <functional>

namespace platform {
class GridStore;
class LineReader;
}

namespace io {

// A delimited line stores at most this many fields.
inline constexpr int kMaxFields = 60;

struct ImportSummary {
    int rows = 0;
    std::int64_t linesOverFieldCap = 0;   // lines whose fields beyond the cap held text
    std::int64_t rowsOverLimit = 0;       // records left unread by the row limit
    std::int64_t undecodableBytes = 0;
    bool readFailed = false;
    std::int64_t strayQuoteLine = 0;      // the line (from 1) of a quote that opened a field never closed

    bool lostData() const { return linesOverFieldCap || rowsOverLimit || undecodableBytes || readFailed; }
};

// Called with the number of each row as it is stored (with the last of several stored at once).
using RowProgress = std::function<void(int row)>;

struct ImportOptions {
    // Decode and parse on worker threads, in blocks cut at line ends, where the encoding allows;
    // the rows go into the grid in file order on this thread. The grid and summary are those of
    // the reading line by line.
    bool parallel = false;
    qsizetype blockBytes = 128 * 1024;
};

// Appends the records of `reader` as rows numbered from 1, at most `maxRows` of them, each with at
// most kMaxFields data cells. The column count is one more than the most fields a record kept;
// when every record ends in an empty field, that field makes no column (our own exports end every
// line with the delimiter). A quote that opens a field and never closes is read again, from its
// record on, as an ordinary character.
ImportSummary importDelimited(platform::LineReader& reader, const QString& delimiter, int maxRows,
                              platform::GridStore& grid, const RowProgress& progress, const ImportOptions& options = {});

// One row per line with the whole line in column 1; two columns; no row limit.
ImportSummary importLines(platform::LineReader& reader, platform::GridStore& grid, const RowProgress& progress,
                          const ImportOptions& options = {});

// The parallel reading of an opened reader's file: false, with nothing read, when its encoding
// cannot be read in blocks. An empty delimiter: one row per line.
bool importInBlocks(platform::LineReader& reader, const QString& delimiter, int maxRows, platform::GridStore& grid,
                    const RowProgress& progress, const ImportOptions& options, ImportSummary& summary);

} // namespace io
