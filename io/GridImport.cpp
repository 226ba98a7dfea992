#include "io/GridImport.h"

#include "io/DelimitedParser.h"
#include "platform/CooperativeThread.h"
#include "platform/GridStore.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace io {

namespace {

// The decimal text of a row number, without building a QString per row.
class RowNumber {
public:
    QStringView text(int n) {
        char16_t* p = buf_ + sizeof buf_ / sizeof buf_[0];
        char16_t* const end = p;
        do {
            *--p = static_cast<char16_t>(u'0' + n % 10);
            n /= 10;
        } while (n > 0);
        return QStringView(p, end - p);
    }

private:
    char16_t buf_[12];
};

void finishSummary(ImportSummary& s, const platform::LineReader& reader) {
    s.undecodableBytes = reader.undecodableBytes();
    s.readFailed = reader.failed();
}

} // namespace

ImportSummary importDelimited(platform::LineReader& reader, const QString& delimiter, int maxRows,
                              platform::GridStore& grid, const RowProgress& progress) {
    ImportSummary s;
    DelimitedParser parser(delimiter, kMaxFields);
    RowNumber number;
    std::vector<QStringView> cells;
    cells.reserve(kMaxFields + 1);
    int columns = grid.ColumnCount();
    std::int64_t emptyEnds = 0;

    auto store = [&] {
        ++s.rows;
        const qsizetype n = parser.fieldCount();
        if (columns < n + 1) {
            columns = static_cast<int>(std::min<qsizetype>(n + 1, std::numeric_limits<int>::max()));
            grid.SetColumnCount(columns);
        }
        const auto fields = parser.fields();
        cells.clear();
        cells.push_back(number.text(s.rows));
        cells.insert(cells.end(), fields.begin(), fields.end());
        // An empty cell at the end reads the same as none, and costs the store nothing.
        while (cells.size() > 1 && cells.back().isEmpty()) cells.pop_back();
        grid.AddRow(std::span<const QStringView>(cells));
        // A record past the cap never counts for the column rule.
        if (n <= kMaxFields && fields.back().isEmpty()) ++emptyEnds;
        if (parser.droppedText()) ++s.linesOverFieldCap;
        if (progress) progress(s.rows);
        platform::yield();
    };

    QStringView line, lineEnd;
    while (s.rows < maxRows && reader.next(line, lineEnd)) {
        if (parser.addLine(line, lineEnd)) store();
        platform::yield();
    }
    if (s.rows < maxRows) {
        if (parser.finish()) store();
    } else {
        // Count what the limit leaves out, so that the warning can say how much.
        while (reader.next(line, lineEnd)) {
            if (parser.addLine(line, lineEnd)) ++s.rowsOverLimit;
            platform::yield();
        }
        if (parser.finish()) ++s.rowsOverLimit;
    }
    if (s.rows > 0 && emptyEnds == s.rows) grid.SetColumnCount(columns - 1);
    finishSummary(s, reader);
    return s;
}

ImportSummary importLines(platform::LineReader& reader, platform::GridStore& grid, const RowProgress& progress) {
    ImportSummary s;
    RowNumber number;
    grid.SetColumnCount(2);
    QStringView cells[2];
    QStringView lineEnd;
    while (reader.next(cells[1], lineEnd)) {
        ++s.rows;
        cells[0] = number.text(s.rows);
        grid.AddRow(std::span<const QStringView>(cells));
        if (progress) progress(s.rows);
        platform::yield();
    }
    finishSummary(s, reader);
    return s;
}

} // namespace io
