// The import on worker threads. The file is cut into blocks of a fixed byte range each: a block
// holds the lines that begin in its range. Each round, the workers read and parse a batch of blocks,
// each as if a record began there, and build the rows of the batch before; meanwhile the job's
// thread adds the rows built the round before that to the grid and gives way to the window. It then
// takes the new blocks in file order: one that follows a block ending inside a quoted field is
// parsed again, going on with that block's parser; and every block's first row number becomes known
// for the next round's building.
//
// A block whose bytes all decode to the characters of their own numbers (ASCII text in an encoding
// that extends ASCII; any text in ISO-8859-1) is parsed and stored as those bytes, Latin-1,
// without building UTF-16 text; the others are decoded first. Both give the same characters.
#include "io/GridImport.h"

#include "io/DelimitedParser.h"
#include "io/ImportRows.h"
#include "platform/threads/CooperativeThread.h"
#include "platform/files/FileReads.h"
#include "platform/grid/GridRow.h"
#include "platform/grid/GridStore.h"
#include "platform/text/TextCodec.h"
#include "platform/text/UnitScan.h"
#include "platform/threads/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>

namespace io {

namespace {

struct Record {
    qsizetype first;  // index of its first field in the block's fields
    int kept;
    qsizetype count;
    bool dropped;
    bool endsEmpty;
};

// What parsing a block gave, in one code unit's width.
template <class Unit>
struct Parsed {
    std::vector<typename UnitText<Unit>::View> fields;
    std::deque<typename UnitText<Unit>::Text> owned;  // fields the parser built; a deque keeps them in place
    std::unique_ptr<DelimitedParserOf<Unit>> parser;
};

// The parser of a block that ended inside a quoted field, holding that record.
struct OpenRecord {
    std::unique_ptr<DelimitedParserOf<char>> bytes;
    std::unique_ptr<DelimitedParserOf<char16_t>> text;

    bool any() const { return bytes || text; }
    qsizetype quoteLine() const { return bytes ? bytes->openQuoteLine() : text->openQuoteLine(); }
    qsizetype quoteColumn() const { return bytes ? bytes->openQuoteColumn() : text->openQuoteColumn(); }
};

struct Block {
    // Reading: bytes[0] is the file's byte `at`; the block's lines are bytes[begin, end).
    QByteArray bytes;
    qint64 at = 0;
    qsizetype begin = 0;
    qsizetype end = 0;
    bool last = false;    // it ends where the file (or the reading) ended
    bool failed = false;  // reading failed
    bool plain = false;   // every byte decodes to the character of its own number

    // Parsing.
    bool wide = false;  // parsed as decoded text, not as the bytes
    bool decoded = false;
    QString text;
    std::int64_t undecodable = 0;
    Parsed<char> narrow;
    Parsed<char16_t> decodedParse;
    std::vector<Record> records;
    std::int64_t lines = 0;
    std::int64_t openRecordLine = -1;  // a record open at the end began at this line of the block; -1: before it

    // Building.
    std::vector<platform::GridRow> rows;
    std::size_t heapBytes = 0;
    int widestRow = 0;
    ColumnRule rule;
    std::int64_t linesOverFieldCap = 0;
    int firstRow = 0;
    qsizetype count = 0;  // rows to build: the records within the row limit

    bool open() const {
        return wide ? decodedParse.parser && decodedParse.parser->open() : narrow.parser && narrow.parser->open();
    }
    OpenRecord takeParser() {
        OpenRecord r;
        if (wide)
            r.text = std::move(decodedParse.parser);
        else
            r.bytes = std::move(narrow.parser);
        return r;
    }
};

struct Context {
    QString delimiter;  // empty: one row per line
    QByteArray encoding;
    int unit = 1;
    bool bigEndian = false;
    int plainUpTo = -1;  // bytes up to this decode to the characters of their own numbers
    int fd = -1;
    qint64 size = 0;   // the file's size when it was opened
    qint64 start = 0;  // the text's first byte, after a byte-order mark
    qsizetype blockBytes = 0;
    qsizetype lookahead = 0;  // read past a block's range, where its last line most likely ends
};

// Where the line that `b[q]` ends goes on: the line end's length at q (0: not a line end).
template <class Unit>
int lineEndAt(const Unit* b, qsizetype q, qsizetype n) {
    if (b[q] == Unit('\n')) return 1;
    if (b[q] != Unit('\r')) return 0;
    return q + 1 < n && b[q + 1] == Unit('\n') ? 2 : 1;
}

// Reads about `wanted` more bytes of the file onto the end of the block's bytes.
void readMore(Block& b, const Context& cx, qsizetype wanted) {
    const qsizetype old = b.bytes.size();
    if (b.bytes.capacity() < old + wanted) b.bytes.reserve(std::max(old + wanted, 2 * old));
    b.bytes.resize(old + wanted);
    qsizetype got = 0;
    while (got < wanted) {
        const qint64 r = platform::readAt(cx.fd, b.bytes.data() + old + got, wanted - got, b.at + old + got);
        if (r <= 0) {
            // An error, or the end of the file: maybe where another program cut it short meanwhile.
            b.failed = r < 0 || platform::endedCutShort(cx.fd, cx.size, b.at + old + got);
            b.last = true;
            break;
        }
        got += r;
    }
    b.bytes.resize(old + got);
}

char16_t unitAt(const Block& b, qsizetype i, const Context& cx) {
    const auto* p = reinterpret_cast<const uchar*>(b.bytes.constData()) + i;
    if (cx.unit == 1) return p[0];
    return static_cast<char16_t>(cx.bigEndian ? p[0] << 8 | p[1] : p[1] << 8 | p[0]);
}

// The first line start at or after byte `p` of the block's bytes (p at least one unit in), or
// `limit` when none comes before it; where the file ends (a unit cut off by it included) counts
// as one. Reads on as needed. Every block asks this the same way, so the one that ends at a line
// start and the one that begins there agree.
qsizetype lineStart(Block& b, const Context& cx, qsizetype p, qsizetype limit) {
    for (;; p += cx.unit) {
        if (p >= limit) return limit;
        while (p + cx.unit > b.bytes.size() && !b.last) readMore(b, cx, std::max(cx.lookahead, b.bytes.size()));
        if (p + cx.unit > b.bytes.size()) return b.bytes.size();
        const char16_t before = unitAt(b, p - cx.unit, cx);
        if (before == u'\n' || (before == u'\r' && unitAt(b, p, cx) != u'\n')) return p;
    }
}

// Past the last line end in the block's bytes [from, to), or `from` when there is none.
qsizetype afterLastLineEnd(const Block& b, const Context& cx, qsizetype from, qsizetype to) {
    for (qsizetype p = from + (to - from) / cx.unit * cx.unit; p > from; p -= cx.unit) {
        const char16_t before = unitAt(b, p - cx.unit, cx);
        if (before == u'\n' || before == u'\r') return p;
    }
    return from;
}

bool allBytesUpTo(const char* p, qsizetype n, int highest) {
    if (highest >= 0xFF) return true;
    if (highest < 0x7F) return false;
    // OR-reduce eight bytes at a time: any byte above 0x7F leaves its high bit set.
    std::uint64_t acc = 0;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t v;
        std::memcpy(&v, p + i, 8);
        acc |= v;
    }
    for (; i < n; ++i) acc |= static_cast<uchar>(p[i]);
    return (acc & 0x8080808080808080ULL) == 0;
}

// Reads block `k`: the lines that begin in bytes [start + k * blockBytes, start + (k + 1) * blockBytes)
// of the file; the last line read on to its end.
void read(Block& b, std::int64_t k, const Context& cx) {
    const qint64 nominal = cx.start + k * cx.blockBytes;
    b.at = k == 0 ? nominal : nominal - cx.unit;  // one unit before, to see whether a line ends there
    b.bytes.resize(0);
    b.last = b.failed = b.decoded = false;
    b.undecodable = 0;
    const qsizetype from = nominal - b.at;
    const qsizetype to = from + cx.blockBytes;
    readMore(b, cx, to + cx.lookahead);
    b.begin = k == 0 ? 0 : lineStart(b, cx, from, to);
    if (b.begin >= to || (b.last && b.begin >= b.bytes.size())) {
        b.end = b.begin = std::min(b.begin, b.bytes.size());
        b.last = b.last && b.begin >= b.bytes.size();
    } else {
        b.end = lineStart(b, cx, to, std::numeric_limits<qsizetype>::max());
        b.last = b.last && b.end >= b.bytes.size();
    }
    // Where the reading was cut, a line may be cut in two: it is no line of the file.
    if (b.failed) b.end = afterLastLineEnd(b, cx, b.begin, b.end);
    b.plain = cx.unit == 1 && allBytesUpTo(b.bytes.constData() + b.begin, b.end - b.begin, cx.plainUpTo);
}

void decode(Block& b, const Context& cx) {
    if (b.decoded) return;
    platform::TextDecoder decoder(cx.encoding);
    b.text.resize(0);
    decoder.decode(QByteArrayView(b.bytes.constData() + b.begin, b.end - b.begin), b.text);
    if (b.last) decoder.finish(b.text);
    b.undecodable = decoder.undecodableBytes();
    b.decoded = true;
}

template <class Unit>
void parseUnits(Block& b, Parsed<Unit>& out, const Unit* t, qsizetype n, std::unique_ptr<DelimitedParserOf<Unit>> going,
                const Context& cx) {
    using View = typename UnitText<Unit>::View;
    out.fields.clear();
    out.owned.clear();
    const bool delimited = !cx.delimiter.isEmpty();
    std::unique_ptr<DelimitedParserOf<Unit>> parser = std::move(going);
    if (!parser && delimited) {
        parser = std::move(out.parser);
        if (parser)
            parser->reset();
        else
            parser = std::make_unique<DelimitedParserOf<Unit>>(cx.delimiter, kMaxFields);
    }

    out.fields.reserve(static_cast<std::size_t>(n / 8));
    const Unit* const begin = t;
    const Unit* const end = t + n;
    auto inText = [&](View f) {
        const Unit* p = UnitText<Unit>::units(f);
        return p >= begin && p + f.size() <= end;
    };
    std::int64_t recordLine = -1;
    for (qsizetype pos = 0; pos < n;) {
        const qsizetype q = platform::findLineEnd(t, pos, n);
        const int endLength = q < n ? lineEndAt(t, q, n) : 0;
        const View line(t + pos, q - pos);
        const View lineEnd(t + q, endLength);
        pos = q + endLength;
        if (!delimited) {
            b.records.push_back({static_cast<qsizetype>(out.fields.size()), 1, 1, false, line.isEmpty()});
            out.fields.push_back(line);
            ++b.lines;
            continue;
        }
        if (!parser->open()) recordLine = b.lines;
        ++b.lines;
        if (!parser->addLine(line, lineEnd)) continue;
        const auto fields = parser->fields();
        b.records.push_back({static_cast<qsizetype>(out.fields.size()), static_cast<int>(fields.size()),
                             parser->fieldCount(), parser->droppedText(), parser->endsEmpty()});
        if (parser->fieldsInLine()) {
            out.fields.insert(out.fields.end(), fields.begin(), fields.end());
            continue;
        }
        for (View f : fields) {
            if (!f.isEmpty() && !inText(f)) {
                out.owned.push_back(typename UnitText<Unit>::Text(f.data(), f.size()));
                f = View(out.owned.back());
            }
            out.fields.push_back(f);
        }
    }
    if (parser && parser->open()) b.openRecordLine = recordLine;
    out.parser = std::move(parser);
}

// Parses the block as if a record began at its start, or as the rest of the record `going` holds.
void parse(Block& b, OpenRecord going, const Context& cx) {
    b.records.clear();
    b.lines = 0;
    b.openRecordLine = -1;
    b.wide = !b.plain || going.text;
    if (!b.wide) {
        parseUnits<char>(b, b.narrow, b.bytes.constData() + b.begin, b.end - b.begin, std::move(going.bytes), cx);
        return;
    }
    decode(b, cx);
    std::unique_ptr<DelimitedParserOf<char16_t>> parser = std::move(going.text);
    if (going.bytes) {
        parser = std::make_unique<DelimitedParserOf<char16_t>>(cx.delimiter, kMaxFields);
        parser->continueFrom(*going.bytes);
    }
    parseUnits<char16_t>(b, b.decodedParse, reinterpret_cast<const char16_t*>(b.text.constData()), b.text.size(),
                         std::move(parser), cx);
}

template <class Unit>
void buildUnits(Block& b, const Parsed<Unit>& in, const Context& cx) {
    using View = typename UnitText<Unit>::View;
    RowNumberOf<Unit> number;
    std::vector<View> cells;
    cells.reserve(kMaxFields + 1);
    const bool delimited = !cx.delimiter.isEmpty();
    for (qsizetype i = 0; i < b.count; ++i) {
        const Record& r = b.records[static_cast<std::size_t>(i)];
        const std::span<const View> fields(in.fields.data() + r.first, static_cast<std::size_t>(r.kept));
        const View rowNumber = number.text(b.firstRow + static_cast<int>(i) + 1);
        if (delimited) {
            rowCells(cells, rowNumber, fields);
            b.rule.add(r.count, r.endsEmpty);
            if (r.dropped) ++b.linesOverFieldCap;
        } else {
            cells.assign({rowNumber, fields.front()});
        }
        const platform::GridRow& row = b.rows.emplace_back(std::span<const View>(cells));
        b.heapBytes += row.heapBytes();
        b.widestRow = std::max(b.widestRow, row.cellCount());
    }
}

void build(Block& b, const Context& cx) {
    b.rows.clear();  // moved into the grid last time
    b.rows.reserve(static_cast<std::size_t>(b.count));
    b.heapBytes = 0;
    b.widestRow = 0;
    b.rule = ColumnRule();
    b.linesOverFieldCap = 0;
    if (b.wide)
        buildUnits<char16_t>(b, b.decodedParse, cx);
    else
        buildUnits<char>(b, b.narrow, cx);
}

bool fitsLatin1(const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

} // namespace

bool importInBlocks(platform::LineReader& reader, const QString& delimiter, int maxRows, platform::GridStore& grid,
                    const RowProgress& progress, const ImportOptions& options, ImportSummary& s) {
    // The reader's own file, read at given places: the path is not opened again (it could name
    // something else by now).
    Context cx;
    cx.fd = reader.handle();
    if (cx.fd < 0) return false;
    cx.size = reader.sizeAtOpen();
    char head[4];
    const qint64 got = platform::readAt(cx.fd, head, sizeof head, 0);
    cx.start = platform::byteOrderMark(reader.encoding(), QByteArrayView(head, std::max<qsizetype>(got, 0)), cx.encoding);
    if (!platform::decodesByLine(cx.encoding, cx.unit)) return false;
    cx.bigEndian = cx.unit == 2 && cx.encoding.toUpper() == "UTF-16BE";
    cx.blockBytes = std::max<qsizetype>(cx.unit, options.blockBytes / cx.unit * cx.unit);
    cx.lookahead = std::clamp<qsizetype>(cx.blockBytes / 64, 64, 4096) / cx.unit * cx.unit;
    cx.delimiter = delimiter;
    // A delimiter beyond Latin-1 is never in bytes read as Latin-1; such files are decoded.
    cx.plainUpTo = fitsLatin1(delimiter) ? platform::sameCharactersUpTo(cx.encoding) : -1;
    const bool delimited = !delimiter.isEmpty();
    if (!delimited) {
        grid.SetColumnCount(2);
        maxRows = std::numeric_limits<int>::max();
    }

    // Two batches of blocks in turn: one read and parsed while the other is built.
    const int perBatch = 2 * platform::workerThreads();
    std::vector<std::unique_ptr<Block>> pool(2 * static_cast<std::size_t>(perBatch));
    for (std::unique_ptr<Block>& b : pool) b = std::make_unique<Block>();
    auto block = [&](int batch, int i) -> Block& { return *pool[static_cast<std::size_t>(batch * perBatch + i)]; };

    OpenRecord last;                              // the parser of the last block taken, while it ends in a quoted field
    std::int64_t finalRows = 0, finalLines = 0;   // records and lines of the blocks taken
    std::int64_t openRecordStart = -1;            // the line a record open at the end began on
    std::int64_t nextBlock = 0;
    bool ended = false;
    int toBuild = 0;  // blocks taken last round, to build in this one
    ColumnRule rule;
    auto lastYield = std::chrono::steady_clock::now();

    int toAdd = 0;  // blocks built last round, whose rows go into the grid in this one
    for (int round = 0;; ++round) {
        const int reading = round % 2;
        const int building = 1 - reading;
        const int toRead = ended ? 0 : perBatch;
        // What the rows built last round hold; their blocks are read into again in this round.
        for (int i = 0; i < toAdd; ++i) {
            const Block& b = block(reading, i);
            s.rows += static_cast<int>(b.rows.size());
            s.undecodableBytes += b.undecodable;
            s.linesOverFieldCap += b.linesOverFieldCap;
            rule.add(b.rule);
            // Columns come with rows: a file that gives none leaves them as they are.
            if (delimited && !b.rows.empty() && rule.columns() > grid.ColumnCount()) grid.SetColumnCount(rule.columns());
        }
        if (toRead == 0 && toBuild == 0 && toAdd == 0) break;
        // Building takes longer than reading and parsing: those pieces go first, so that the round
        // does not end waiting for one of them.
        platform::StartedPieces pieces(toRead + toBuild, [&](int i) {
            if (i < toBuild) {
                build(block(building, i), cx);
            } else {
                Block& b = block(reading, i - toBuild);
                read(b, nextBlock + i - toBuild, cx);
                parse(b, {}, cx);
            }
        });
        // Meanwhile those rows go into the grid (reading and parsing leave a block's rows alone),
        // and the window has its turn.
        for (int i = 0; i < toAdd; ++i) {
            Block& b = block(reading, i);
            grid.AddRows(std::move(b.rows), b.heapBytes, b.widestRow);
        }
        if (progress && s.rows > 0 && toAdd > 0) progress(s.rows);
        if (std::chrono::steady_clock::now() - lastYield > std::chrono::milliseconds(8)) {
            platform::yieldNow();
            lastYield = std::chrono::steady_clock::now();
        }
        pieces.finish();

        int taken = 0;
        for (; taken < toRead && !ended; ++taken) {
            Block& b = block(reading, taken);
            // It began inside a quoted field: parse it again as the rest of that record (rare).
            if (last.any()) parse(b, std::move(last), cx);
            last = OpenRecord();
            b.firstRow = static_cast<int>(std::min<std::int64_t>(finalRows, maxRows));
            b.count = static_cast<qsizetype>(
                std::clamp<std::int64_t>(maxRows - finalRows, 0, static_cast<std::int64_t>(b.records.size())));
            if (b.open()) {
                if (b.openRecordLine >= 0) openRecordStart = finalLines + b.openRecordLine;
                last = b.takeParser();
            }
            finalRows += static_cast<std::int64_t>(b.records.size());
            finalLines += b.lines;
            s.rowsOverLimit += static_cast<std::int64_t>(b.records.size()) - b.count;
            s.readFailed = s.readFailed || b.failed;
            ended = b.last;
        }
        nextBlock += toRead;
        toAdd = toBuild;
        toBuild = taken;
    }
    // The blocks' buffers go on the workers, each where it was mostly used.
    platform::runPieces(static_cast<int>(pool.size()), [&](int i) { pool[static_cast<std::size_t>(i)].reset(); });

    if (delimited && last.any() && !s.readFailed) {
        // A quote that never closes: read again from its record, as the line-by-line reading does.
        const std::int64_t quoteLine = openRecordStart + last.quoteLine();
        s.strayQuoteLine = quoteLine + 1;
        std::int64_t line = 0;
        QStringView text, end;
        if (reader.rewind())
            for (; line < openRecordStart && reader.next(text, end); ++line) platform::yield();
        DelimitedReading(delimiter, maxRows, grid, progress, s, rule)
            .read(reader, openRecordStart, {{quoteLine, last.quoteColumn()}});
        s.undecodableBytes = reader.undecodableBytes();
        s.readFailed = s.readFailed || reader.failed();
    }
    if (delimited && s.rows > 0) grid.SetColumnCount(rule.finalColumns());
    return true;
}

} // namespace io
