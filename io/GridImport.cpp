/*
 * Reads a LineReader's lines into the grid store. Each import first tries importInBlocks when
 * parallel reading is asked for, and falls back to reading line by line when it declines.
 * DelimitedReading::read feeds each line to a DelimitedParser, stores each finished record as a
 * numbered row and, if a quote is still open at the end, reads again from that record with the
 * quote as text. ColumnRule widens the grid as rows arrive and gives the final column count once
 * reading ends.
 */
#include "io/GridImport.h"

#include "io/DelimitedParser.h"
#include "io/ImportRows.h"
#include "platform/threads/CooperativeThread.h"
#include "platform/grid/GridStore.h"
#include "platform/text/TextCodec.h"


namespace io {

namespace {

// Overwrites these two fields with the reader's totals, so it is called after all reading.
void finishSummary(ImportSummary& s, const platform::LineReader& reader) {
    s.undecodableBytes = reader.undecodableBytes();
    s.readFailed = reader.failed();
}

} // namespace

DelimitedReading::DelimitedReading(const QString& delimiter, int maxRows, platform::GridStore& grid,
                                   const RowProgress& progress, ImportSummary& summary, ColumnRule& rule)
    : delimiter_(delimiter), maxRows_(maxRows), grid_(grid), progress_(progress), s_(summary), rule_(rule) {}

void DelimitedReading::read(platform::LineReader& reader, std::int64_t firstLine,
                            std::map<std::int64_t, qsizetype> literalQuotes) {
    // Cells get one slot more than the field cap, for the row number.
    DelimitedParser parser(delimiter_, kMaxFields);
    RowNumber number;
    std::vector<QStringView> cells;
    cells.reserve(kMaxFields + 1);

    // The row is counted before its number text is made, so numbers start at 1. The grid is
    // widened before AddRow, so the row's cells fit.
    auto store = [&] {
        ++s_.rows;
        rule_.add(parser.fieldCount(), parser.endsEmpty());
        if (rule_.columns() > grid_.ColumnCount()) grid_.SetColumnCount(rule_.columns());
        rowCells(cells, number.text(s_.rows), parser.fields());
        grid_.AddRow(std::span<const QStringView>(cells));
        if (parser.droppedText()) ++s_.linesOverFieldCap;
        if (progress_) progress_(s_.rows);
    };

    std::int64_t lineNo = firstLine;   // the number of the next line
    std::int64_t recordStart = lineNo; // the line the current record began on
    QStringView line, lineEnd;
    for (;;) {
        while (reader.next(line, lineEnd)) {
            // Only a line that starts a record moves recordStart, so a record spread over several
            // lines keeps its first line.
            if (!parser.open()) recordStart = lineNo;
            const auto literal = literalQuotes.empty() ? literalQuotes.end() : literalQuotes.find(lineNo);
            ++lineNo;
            // addLine returns true once a record is complete. Records past maxRows are still
            // parsed, so that line numbering and quote tracking stay right.
            if (parser.addLine(line, lineEnd, literal == literalQuotes.end() ? -1 : literal->second)) {
                if (s_.rows < maxRows_)
                    store();
                else
                    ++s_.rowsOverLimit;  // counted, so that the warning can say how much
            }
            platform::yield();
        }
        // Reading ends when the input is used up with no quote open, or when the reader failed.
        if (!parser.open() || reader.failed()) break;
        // A quote that never closes is no field: read again from its record with it as text.
        const std::int64_t quoteLine = recordStart + parser.openQuoteLine();
        // The map keeps every quote found so far, so each later reading again treats them all as
        // text.
        literalQuotes[quoteLine] = parser.openQuoteColumn();
        // Only the first stray quote is reported.
        if (s_.strayQuoteLine == 0) s_.strayQuoteLine = quoteLine + 1;
        parser.reset();
        if (!reader.rewind()) {
            s_.readFailed = true;
            break;
        }
        // Skips from the file's start to recordStart, leaving lineNo equal to it. The open record
        // was never stored, so no row is stored twice.
        for (lineNo = 0; lineNo < recordStart && reader.next(line, lineEnd); ++lineNo) platform::yield();
    }
}

ImportSummary importDelimited(platform::LineReader& reader, const QString& delimiter, int maxRows,
                              platform::GridStore& grid, const RowProgress& progress, const ImportOptions& options) {
    // A declined parallel attempt reads nothing, so a fresh summary and reader position are used
    // below.
    if (options.parallel) {
        ImportSummary s;
        if (importInBlocks(reader, delimiter, maxRows, grid, progress, options, s)) return s;
    }
    ImportSummary s;
    ColumnRule rule;
    DelimitedReading(delimiter, maxRows, grid, progress, s, rule).read(reader, 0, {});
    // Only when rows were stored, so an empty file leaves the columns alone. If every line is
    // "a,b,", each has 3 fields ending empty: widest is 3, trimmed is 2, and the final count is 3.
    if (s.rows > 0) grid.SetColumnCount(rule.finalColumns());
    finishSummary(s, reader);
    return s;
}

ImportSummary importLines(platform::LineReader& reader, platform::GridStore& grid, const RowProgress& progress,
                          const ImportOptions& options) {
    ImportSummary s;
    // The empty delimiter makes importInBlocks store one row per line.
    if (options.parallel && importInBlocks(reader, QString(), 0, grid, progress, options, s)) return s;
    RowNumber number;
    grid.SetColumnCount(2);
    QStringView cells[2];
    QStringView lineEnd;
    // The line view goes straight into cell 1, and its line end is dropped; no row limit applies.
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
