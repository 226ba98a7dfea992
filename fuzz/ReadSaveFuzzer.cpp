// Arbitrary bytes through the reader in every encoding and kind, line by line and in parallel
// blocks (the same grid both ways), then saved in parallel chunks and read back: the second read
// must give the first grid, and nothing may take more than linear time (the run's -timeout
// catches a path that does).
//
// Input: byte 0 picks the encoding, byte 1 the kind (CSV, TAB, text) and the reader's block size;
// the rest is the file.
#include "io/GridExport.h"
#include "io/GridImport.h"
#include "platform/grid/GridStore.h"
#include "platform/text/TextCodec.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const char* const kEncodings[] = {"UTF-8", "UTF-16", "ISO-8859-1", "CP1252", "MACINTOSH", "MAC-CENTRALEUROPE", "ASCII"};
const qsizetype kBlocks[] = {1, 3, 7, 64, 4 << 20};

enum class Kind { Csv, Tab, Text };

const QString& scratchPath() {
    static const QString path =
        QDir::temp().filePath(QStringLiteral("vellumax-fuzz-%1.txt").arg(QCoreApplication::applicationPid()));
    return path;
}

void writeScratch(QByteArrayView bytes) {
    QFile f(scratchPath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes.data(), bytes.size()) != bytes.size())
        std::abort();
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz_read_save: %s\n", what);
    std::abort();
}

io::ImportSummary read(Kind kind, const QByteArray& encoding, qsizetype block, platform::GridStore& grid,
                       const io::ImportOptions& options = {}) {
    platform::LineReader reader(scratchPath(), encoding, block);
    if (!reader.open()) fail("the scratch file does not open");
    grid.SetColumnCount(0);
    switch (kind) {
    case Kind::Csv: return io::importDelimited(reader, QStringLiteral(","), 1000000, grid, {}, options);
    case Kind::Tab: return io::importDelimited(reader, QStringLiteral("\t"), 1000000, grid, {}, options);
    case Kind::Text: return io::importLines(reader, grid, {}, options);
    }
    return {};
}

void expectSameGrid(const platform::GridStore& a, const platform::GridStore& b, const char* what) {
    if (a.ListCount() != b.ListCount() || (a.ColumnCount() != b.ColumnCount() && a.ListCount() > 0)) fail(what);
    for (int r = 0; r < a.ListCount(); ++r)
        for (int c = 0; c < a.ColumnCount(); ++c)
            if (a.Cell(r, c) != b.Cell(r, c)) fail(what);
}

// The bytes of the grid as the program saves it; the count of characters written as "?".
std::int64_t save(Kind kind, const QByteArray& encoding, const platform::GridStore& grid, QByteArray& bytes) {
    io::RowLayout layout;
    if (kind == Kind::Text) {
        layout.columnEnd = 2;
    } else {
        layout.delimiter = kind == Kind::Csv ? QStringLiteral(",") : QStringLiteral("\t");
        layout.columnEnd = grid.ColumnCount();
        layout.quote = true;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    platform::LineWriter out(buffer, encoding);
    io::writeRows(grid, layout, nullptr, out, {}, {true, 3});
    if (!out.finish()) fail("writing to memory failed");
    return out.unencodableCharacters();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const QByteArray encoding(kEncodings[data[0] % std::size(kEncodings)]);
    const Kind kind = static_cast<Kind>(data[1] % 3);
    const qsizetype block = kBlocks[(data[1] / 3) % std::size(kBlocks)];
    writeScratch(QByteArrayView(data + 2, static_cast<qsizetype>(size - 2)));

    platform::GridStore first;
    const io::ImportSummary once = read(kind, encoding, block, first);
    if (first.ColumnCount() > io::kMaxFields + 1) fail("more columns than the grid may have");
    platform::GridStore blocks;
    const io::ImportSummary inBlocks = read(kind, encoding, block, blocks, {true, block * 3});
    expectSameGrid(first, blocks, "the parallel reader gives another grid");
    if (inBlocks.undecodableBytes != once.undecodableBytes || inBlocks.strayQuoteLine != once.strayQuoteLine ||
        inBlocks.linesOverFieldCap != once.linesOverFieldCap)
        fail("the parallel reader gives another summary");

    QByteArray saved;
    // A character the encoding cannot hold is written as "?" and reported: no round trip then.
    if (save(kind, encoding, first, saved) > 0) return 0;
    writeScratch(saved);
    platform::GridStore second;
    const io::ImportSummary again = read(kind, encoding, block, second);
    if (again.lostData() || again.strayQuoteLine != 0) fail("our own file reads back with a warning");
    expectSameGrid(first, second, "our own file reads back as another grid");
    return 0;
}
