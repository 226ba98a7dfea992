#pragma once
// What the sequential and the parallel import share: row numbers, the column rule, the cells of a
// row and the reading of delimited lines from a line on.
#include "io/DelimitedParser.h"
#include "io/GridImport.h"

#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <span>
#include <type_traits>
#include <vector>

namespace io {

// The decimal text of a row number, without building a QString per row.
template <class Unit>
class RowNumberOf {
public:
    typename UnitText<Unit>::View text(int n) {
        Unit* p = buf_ + std::size(buf_);
        Unit* const end = p;
        do {
            *--p = static_cast<Unit>('0' + n % 10);
            n /= 10;
        } while (n > 0);
        return typename UnitText<Unit>::View(p, end - p);
    }

private:
    Unit buf_[12];
};
using RowNumber = RowNumberOf<char16_t>;

// The column count: one more than the most fields any record kept; when every record ends in an
// empty field (our own exports end every line with the delimiter), that field makes no column.
class ColumnRule {
public:
    void add(qsizetype fields, bool endsEmpty) {
        widest_ = std::max(widest_, std::min<qsizetype>(fields, kMaxFields));
        allEndEmpty_ = allEndEmpty_ && endsEmpty;
        widestTrimmed_ = std::max(widestTrimmed_, std::min<qsizetype>(fields - (endsEmpty ? 1 : 0), kMaxFields));
    }
    // The records of `later` after these.
    void add(const ColumnRule& later) {
        widest_ = std::max(widest_, later.widest_);
        widestTrimmed_ = std::max(widestTrimmed_, later.widestTrimmed_);
        allEndEmpty_ = allEndEmpty_ && later.allEndEmpty_;
    }
    // While rows come in: enough for every cell so far.
    int columns() const { return static_cast<int>(widest_ + 1); }
    int finalColumns() const { return static_cast<int>((allEndEmpty_ ? widestTrimmed_ : widest_) + 1); }

private:
    qsizetype widest_ = 0;
    qsizetype widestTrimmed_ = 0;
    bool allEndEmpty_ = true;
};

// The cells of a row: its number, then the fields without the empty ones at the end (an empty cell
// at the end reads the same as none, and costs the store nothing).
template <class View>
void rowCells(std::vector<View>& cells, std::type_identity_t<View> number,
              std::span<const std::type_identity_t<View>> fields) {
    cells.clear();
    cells.push_back(number);
    cells.insert(cells.end(), fields.begin(), fields.end());
    while (cells.size() > 1 && cells.back().isEmpty()) cells.pop_back();
}

// Reads delimited lines into the grid, one after the other, from the reader's current line to
// the end; a quote that opens a field and never closes makes it read again from that record.
class DelimitedReading {
public:
    DelimitedReading(const QString& delimiter, int maxRows, platform::GridStore& grid, const RowProgress& progress,
                     ImportSummary& summary, ColumnRule& rule);

    // `firstLine`: the number (from 0) of the reader's next line. `literalQuotes`: quotes read as
    // characters, by line.
    void read(platform::LineReader& reader, std::int64_t firstLine, std::map<std::int64_t, qsizetype> literalQuotes);

private:
    QString delimiter_;
    int maxRows_;
    platform::GridStore& grid_;
    const RowProgress& progress_;
    ImportSummary& s_;
    ColumnRule& rule_;
};

} // namespace io
