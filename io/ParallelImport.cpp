// The import on worker threads, a batch of blocks at a time. The job's thread reads the file in
// blocks cut at line ends; the workers decode and parse each as if a record began there. The blocks
// are then taken in file order: one that follows a block ending inside a quoted field is parsed
// again, going on with that block's parser. With every block's first row number known, the workers
// build the rows, and the job's thread adds them to the grid and gives way between batches.
#include "io/GridImport.h"

#include "io/DelimitedParser.h"
#include "io/ImportRows.h"
#include "platform/CooperativeThread.h"
#include "platform/GridRow.h"
#include "platform/GridStore.h"
#include "platform/TextCodec.h"
#include "platform/WorkerPool.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <limits>
#include <deque>
#include <memory>

namespace io {

namespace {

struct Record {
    qsizetype first;   // index of its first field in Block::fields
    int kept;
    qsizetype count;
    bool dropped;
    bool endsEmpty;
};

struct Block {
    QByteArray bytes;   // whole lines; the file's last block may end without a line end
    bool last = false;
    QString text;
    std::int64_t undecodable = 0;

    // Parsing.
    std::deque<QString> owned;   // fields the parser built; a deque keeps them in place
    std::vector<QStringView> fields;
    std::vector<Record> records;
    std::int64_t lines = 0;
    bool startsOpen = false;               // parsed as the rest of a record left open before it
    std::int64_t openRecordLine = -1;      // a record open at the end began at this line of the block; -1: before it
    std::unique_ptr<DelimitedParser> parser;

    // Building.
    std::vector<platform::GridRow> rows;
    ColumnRule rule;
    std::int64_t linesOverFieldCap = 0;
    int firstRow = 0;
    qsizetype count = 0;   // rows to build: the records within the row limit
};

struct Context {
    QString delimiter;   // empty: one row per line
    QByteArray encoding;
    int unit = 1;
};

// Where the line that `b[q]` ends goes on: the line end's length at q (0: not a line end).
template <class Unit>
int lineEndAt(const Unit* b, qsizetype q, qsizetype n) {
    if (b[q] == Unit('\n')) return 1;
    if (b[q] != Unit('\r')) return 0;
    return q + 1 < n && b[q + 1] == Unit('\n') ? 2 : 1;
}

void parse(Block& b, std::unique_ptr<DelimitedParser> going, const Context& cx) {
    if (!b.bytes.isEmpty()) {
        platform::TextDecoder decoder(cx.encoding);
        decoder.decode(b.bytes, b.text);
        if (b.last) decoder.finish(b.text);
        b.undecodable = decoder.undecodableBytes();
        b.bytes = QByteArray();
    }
    b.owned.clear();
    b.fields.clear();
    b.records.clear();
    b.lines = 0;
    b.openRecordLine = -1;
    b.startsOpen = going != nullptr;
    const bool delimited = !cx.delimiter.isEmpty();
    std::unique_ptr<DelimitedParser> parser =
        going ? std::move(going) : std::make_unique<DelimitedParser>(delimited ? cx.delimiter : QStringLiteral(","), kMaxFields);

    b.fields.reserve(static_cast<std::size_t>(b.text.size() / 8));
    const char16_t* t = reinterpret_cast<const char16_t*>(b.text.constData());
    const qsizetype n = b.text.size();
    const char16_t* const begin = t;
    const char16_t* const end = t + n;
    auto inText = [&](QStringView f) { return f.utf16() >= begin && f.utf16() + f.size() <= end; };
    std::int64_t recordLine = -1;
    for (qsizetype pos = 0; pos < n;) {
        const qsizetype q = platform::findLineEnd(t, pos, n);
        const int endLength = q < n ? lineEndAt(t, q, n) : 0;
        const QStringView line(t + pos, q - pos);
        const QStringView lineEnd(t + q, endLength);
        pos = q + endLength;
        if (!delimited) {
            b.records.push_back({static_cast<qsizetype>(b.fields.size()), 1, 1, false, line.isEmpty()});
            b.fields.push_back(line);
            ++b.lines;
            continue;
        }
        if (!parser->open()) recordLine = b.lines;
        ++b.lines;
        if (!parser->addLine(line, lineEnd)) continue;
        const auto fields = parser->fields();
        b.records.push_back({static_cast<qsizetype>(b.fields.size()), static_cast<int>(fields.size()),
                             parser->fieldCount(), parser->droppedText(), parser->endsEmpty()});
        for (QStringView f : fields) {
            if (!f.isEmpty() && !inText(f)) {
                b.owned.push_back(f.toString());
                f = b.owned.back();
            }
            b.fields.push_back(f);
        }
    }
    if (parser->open()) b.openRecordLine = recordLine;
    b.parser = std::move(parser);
}

void build(Block& b, const Context& cx) {
    const int firstRow = b.firstRow;
    const qsizetype count = b.count;
    RowNumber number;
    std::vector<QStringView> cells;
    cells.reserve(kMaxFields + 1);
    b.rows.reserve(static_cast<std::size_t>(count));
    const bool delimited = !cx.delimiter.isEmpty();
    for (qsizetype i = 0; i < count; ++i) {
        const Record& r = b.records[static_cast<std::size_t>(i)];
        const std::span<const QStringView> fields(b.fields.data() + r.first, static_cast<std::size_t>(r.kept));
        if (delimited) {
            rowCells(cells, number.text(firstRow + static_cast<int>(i) + 1), fields);
            b.rule.add(r.count, r.endsEmpty);
            if (r.dropped) ++b.linesOverFieldCap;
        } else {
            cells.assign({number.text(firstRow + static_cast<int>(i) + 1), fields.front()});
        }
        b.rows.emplace_back(std::span<const QStringView>(cells));
    }
    // The rows hold their own copies now.
    b.text = QString();
    std::vector<QStringView>().swap(b.fields);
    b.owned.clear();
}

// Reads the next block of whole lines from `file`; `carry` holds the start of a line read before.
std::unique_ptr<Block> nextBlock(QFile& file, QByteArray& carry, qsizetype blockBytes, int unit, bool bigEndian,
                                 bool& eof, bool& failed) {
    QByteArray buf = std::move(carry);
    carry = QByteArray();
    qsizetype scanned = 0;   // units before this are no line end to cut after
    for (;;) {
        const qsizetype old = buf.size();
        buf.resize(old + blockBytes);
        const qint64 got = file.read(buf.data() + old, blockBytes);
        if (got < 0) {
            failed = eof = true;
            buf.truncate(old);
        } else {
            buf.truncate(old + got);
            if (got == 0 || file.atEnd()) eof = true;
        }
        if (eof) {
            if (buf.isEmpty()) return nullptr;
            auto b = std::make_unique<Block>();
            b->bytes = std::move(buf);
            b->last = true;
            return b;
        }
        // The last line start in the new bytes; a CR at the very end may still have an LF to come.
        const qsizetype units = buf.size() / unit;
        const uchar* p = reinterpret_cast<const uchar*>(buf.constData());
        qsizetype cut = -1;
        for (qsizetype q = units - 1; q >= scanned; --q) {
            const char16_t c = unit == 1 ? p[q] : bigEndian ? (p[2 * q] << 8 | p[2 * q + 1]) : (p[2 * q + 1] << 8 | p[2 * q]);
            if (c == u'\n' || (c == u'\r' && q < units - 1)) {
                cut = q + 1;
                break;
            }
        }
        scanned = std::max<qsizetype>(0, units - 1);
        if (cut > 0) {
            carry = buf.mid(cut * unit);
            buf.truncate(cut * unit);
            auto b = std::make_unique<Block>();
            b->bytes = std::move(buf);
            return b;
        }
        platform::yield();
    }
}

} // namespace

bool importInBlocks(platform::LineReader& reader, const QString& delimiter, int maxRows, platform::GridStore& grid,
                    const RowProgress& progress, const ImportOptions& options, ImportSummary& s) {
    QFile file(reader.path());
    if (!file.open(QIODevice::ReadOnly)) return false;
    Context cx;
    const qsizetype mark = platform::byteOrderMark(reader.encoding(), file.peek(4), cx.encoding);
    if (!platform::decodesByLine(cx.encoding, cx.unit)) return false;
    if (mark > 0) file.skip(mark);
    const bool bigEndian = cx.unit == 2 && cx.encoding.toUpper() == "UTF-16BE";
    const qsizetype blockBytes = std::max<qsizetype>(cx.unit, options.blockBytes / cx.unit * cx.unit);
    cx.delimiter = delimiter;
    const bool delimited = !delimiter.isEmpty();
    if (!delimited) {
        grid.SetColumnCount(2);
        maxRows = std::numeric_limits<int>::max();
    }

    const int threads = platform::workerThreads();
    std::unique_ptr<DelimitedParser> lastParser;  // of the last block taken
    bool lastOpen = false;                        // that block ended inside a quoted field
    std::int64_t finalRows = 0, finalLines = 0;   // records and lines of the blocks taken
    std::int64_t openRecordStart = -1;           // the line a record open at the end began on
    QByteArray carry;
    bool eof = false;
    ColumnRule rule;
    auto lastYield = std::chrono::steady_clock::now();

    while (!eof) {
        std::vector<std::unique_ptr<Block>> batch;
        while (!eof && static_cast<int>(batch.size()) < threads)
            if (std::unique_ptr<Block> b = nextBlock(file, carry, blockBytes, cx.unit, bigEndian, eof, s.readFailed))
                batch.push_back(std::move(b));
        if (batch.empty()) break;
        const int n = static_cast<int>(batch.size());
        platform::runPieces(n, [&](int i) { parse(*batch[static_cast<std::size_t>(i)], nullptr, cx); });
        for (const std::unique_ptr<Block>& p : batch) {
            Block& b = *p;
            // It began inside a quoted field: parse it again as the rest of that record (rare).
            if (lastOpen != b.startsOpen) parse(b, std::move(lastParser), cx);
            b.firstRow = static_cast<int>(std::min<std::int64_t>(finalRows, maxRows));
            b.count = static_cast<qsizetype>(
                std::clamp<std::int64_t>(maxRows - finalRows, 0, static_cast<std::int64_t>(b.records.size())));
            if (b.parser->open()) openRecordStart = b.openRecordLine >= 0 ? finalLines + b.openRecordLine : openRecordStart;
            finalRows += static_cast<std::int64_t>(b.records.size());
            finalLines += b.lines;
            s.rowsOverLimit += static_cast<std::int64_t>(b.records.size()) - b.count;
            lastOpen = b.parser->open();
            lastParser = std::move(b.parser);
        }
        platform::runPieces(n, [&](int i) { build(*batch[static_cast<std::size_t>(i)], cx); });
        for (const std::unique_ptr<Block>& p : batch) {
            Block& b = *p;
            s.rows += static_cast<int>(b.rows.size());
            s.undecodableBytes += b.undecodable;
            s.linesOverFieldCap += b.linesOverFieldCap;
            rule.add(b.rule);
            if (delimited && rule.columns() > grid.ColumnCount()) grid.SetColumnCount(rule.columns());
            grid.AddRows(std::move(b.rows));
        }
        if (progress && s.rows > 0) progress(s.rows);
        batch.clear();
        if (std::chrono::steady_clock::now() - lastYield > std::chrono::milliseconds(8)) {
            platform::yieldNow();
            lastYield = std::chrono::steady_clock::now();
        }
    }

    if (delimited && lastParser && lastParser->open() && !s.readFailed) {
        // A quote that never closes: read again from its record, as the line-by-line reading does.
        const std::int64_t quoteLine = openRecordStart + lastParser->openQuoteLine();
        s.strayQuoteLine = quoteLine + 1;
        std::int64_t line = 0;
        QStringView text, end;
        if (reader.rewind())
            for (; line < openRecordStart && reader.next(text, end); ++line) platform::yield();
        DelimitedReading(delimiter, maxRows, grid, progress, s, rule)
            .read(reader, openRecordStart, {{quoteLine, lastParser->openQuoteColumn()}});
        s.undecodableBytes = reader.undecodableBytes();
        s.readFailed = s.readFailed || reader.failed();
    }
    if (delimited && s.rows > 0) grid.SetColumnCount(rule.finalColumns());
    return true;
}

} // namespace io
