#include "io/GridImport.h"

#include "io/DelimitedParser.h"
#include "platform/CooperativeThread.h"
#include "platform/GridStore.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <map>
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

// The column count: one more than the most fields any record kept; when every record ends in an
// empty field (our own exports end every line with the delimiter), that field makes no column.
class ColumnRule {
public:
    explicit ColumnRule(int columns) : columns_(columns) {}

    // True when the grid needs more columns.
    bool add(qsizetype fields, bool endsEmpty) {
        widest_ = std::max(widest_, std::min<qsizetype>(fields, kMaxFields));
        allEndEmpty_ = allEndEmpty_ && endsEmpty;
        widestTrimmed_ = std::max(widestTrimmed_, std::min<qsizetype>(fields - (endsEmpty ? 1 : 0), kMaxFields));
        if (widest_ + 1 <= columns_) return false;
        columns_ = static_cast<int>(widest_ + 1);
        return true;
    }
    int columns() const { return columns_; }
    int finalColumns() const { return static_cast<int>((allEndEmpty_ ? widestTrimmed_ : widest_) + 1); }

private:
    int columns_;
    qsizetype widest_ = 0;
    qsizetype widestTrimmed_ = 0;
    bool allEndEmpty_ = true;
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
    ColumnRule rule(grid.ColumnCount());

    auto store = [&] {
        ++s.rows;
        if (rule.add(parser.fieldCount(), parser.endsEmpty())) grid.SetColumnCount(rule.columns());
        const auto fields = parser.fields();
        cells.clear();
        cells.push_back(number.text(s.rows));
        cells.insert(cells.end(), fields.begin(), fields.end());
        // An empty cell at the end reads the same as none, and costs the store nothing.
        while (cells.size() > 1 && cells.back().isEmpty()) cells.pop_back();
        grid.AddRow(std::span<const QStringView>(cells));
        if (parser.droppedText()) ++s.linesOverFieldCap;
        if (progress) progress(s.rows);
    };

    // Quotes read as ordinary characters, by line: those that opened a field never closed.
    std::map<std::int64_t, qsizetype> literalQuotes;
    std::int64_t lineNo = 0;       // lines read, from 0
    std::int64_t recordStart = 0;  // the line the current record began on
    QStringView line, lineEnd;
    for (;;) {
        while (reader.next(line, lineEnd)) {
            if (!parser.open()) recordStart = lineNo;
            const auto literal = literalQuotes.empty() ? literalQuotes.end() : literalQuotes.find(lineNo);
            ++lineNo;
            if (parser.addLine(line, lineEnd, literal == literalQuotes.end() ? -1 : literal->second)) {
                if (s.rows < maxRows)
                    store();
                else
                    ++s.rowsOverLimit;  // counted, so that the warning can say how much
            }
            platform::yield();
        }
        if (!parser.open() || reader.failed()) break;
        // A quote that never closes is no field: read again from its record with it as text.
        const std::int64_t quoteLine = recordStart + parser.openQuoteLine();
        literalQuotes[quoteLine] = parser.openQuoteColumn();
        if (s.strayQuoteLine == 0) s.strayQuoteLine = quoteLine + 1;
        parser.reset();
        if (!reader.rewind()) {
            s.readFailed = true;
            break;
        }
        for (lineNo = 0; lineNo < recordStart && reader.next(line, lineEnd); ++lineNo) platform::yield();
    }
    if (s.rows > 0) grid.SetColumnCount(rule.finalColumns());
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
