// The export on worker threads: rows are formatted and encoded in chunks, a batch of chunks at a
// time, and written in order. While a batch runs the job's thread takes chunks too and does not
// give way, so the grid cannot change under the workers; it gives way between batches. Batches
// grow or shrink to take about a time slice, and a chunk's bytes stay near kChunkBytes.
#include "io/GridExport.h"

#include "platform/CooperativeThread.h"
#include "platform/GridStore.h"
#include "platform/TextCodec.h"
#include "platform/WorkerPool.h"

#include <algorithm>
#include <chrono>

namespace io {

namespace {

constexpr std::int64_t kChunkBytes = 256 * 1024;

struct Chunk {
    int first = 0;
    int end = 0;
    QByteArray bytes;
    QChar firstChar;
    std::int64_t unencodable = 0;
    int lastRow = -1;   // the last row written
    qsizetype expect = 0;   // characters the chunk will likely take
};

void format(Chunk& c, const platform::GridStore& grid, const RowLayout& layout, const std::vector<bool>* onlyRows,
            const QByteArray& encoding) {
    QString text;
    text.reserve(c.expect);
    for (int r = c.first; r < c.end; ++r) {
        if (onlyRows && (r >= static_cast<int>(onlyRows->size()) || !(*onlyRows)[r])) continue;
        appendRow(text, grid, r, layout);
        c.lastRow = r;
    }
    if (!text.isEmpty()) c.firstChar = text.front();
    platform::TextEncoder encoder(encoding);
    encoder.encode(text, c.bytes);
    c.unencodable = encoder.unencodableCharacters();
}

} // namespace

bool writeInChunks(const platform::GridStore& grid, const RowLayout& layout, const std::vector<bool>* onlyRows,
                   platform::LineWriter& out, const WriteProgress& progress, const ExportOptions& options) {
    int unit;
    const QByteArray encoding = out.encoding();
    if (!platform::decodesByLine(encoding, unit)) return false;
    const int threads = platform::workerThreads();
    const int rows = grid.ListCount();
    const auto slice = std::chrono::milliseconds(15);
    int chunkRows = std::max(1, options.firstChunkRows);
    std::int64_t perRow = 0;   // bytes per row so far, for the chunks' sizes

    for (int next = 0; next < rows;) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<Chunk> batch;
        for (int k = 0; k < threads && next < rows; ++k) {
            Chunk c;
            c.first = next;
            c.end = static_cast<int>(std::min<std::int64_t>(rows, static_cast<std::int64_t>(next) + chunkRows));
            c.expect = static_cast<qsizetype>(std::min<std::int64_t>(kChunkBytes * 2, perRow * (c.end - c.first) * 9 / 8));
            next = c.end;
            batch.push_back(std::move(c));
        }
        platform::runPieces(static_cast<int>(batch.size()),
                            [&](int i) { format(batch[static_cast<std::size_t>(i)], grid, layout, onlyRows, encoding); });
        std::int64_t bytes = 0;
        for (const Chunk& c : batch) {
            bytes += c.bytes.size();
            out.writeEncoded(c.bytes, c.firstChar, c.unencodable);
            if (progress && c.lastRow >= 0) progress(c.lastRow);
        }
        const auto took = std::chrono::steady_clock::now() - start;
        if (took < slice / 2) chunkRows = std::min(chunkRows * 2, 1 << 20);
        if (took > slice) chunkRows = std::max(chunkRows / 2, 64);
        // Memory, not only time, bounds a chunk.
        perRow = std::max<std::int64_t>(1, bytes / std::max<std::int64_t>(1, batch.back().end - batch.front().first));
        chunkRows = static_cast<int>(std::clamp<std::int64_t>(kChunkBytes / perRow, 64, chunkRows));
        platform::yieldNow();
    }
    return true;
}

} // namespace io
