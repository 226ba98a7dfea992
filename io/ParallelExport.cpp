// The export on worker threads: rows are formatted straight into encoded bytes in chunks on every
// thread, and whichever thread finds the next chunk in file order ready writes it, so writing goes
// on while the later chunks are formatted and only a few chunks wait in memory. The chunks come in
// batches of a few milliseconds; the job's thread takes chunks too and does not give way while a
// batch runs, so the grid cannot change under the workers. It gives way between batches when its
// time slice is used up.
#include "io/EncodedSink.h"
#include "io/GridExport.h"
#include "io/RowFormat.h"

#include "platform/threads/CooperativeThread.h"
#include "platform/grid/GridStore.h"
#include "platform/text/TextCodec.h"
#include "platform/threads/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace io {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int64_t kChunkBytes = 256 * 1024;
constexpr auto kBatchTime = std::chrono::milliseconds(8);

struct Chunk {
    int first = 0;
    int end = 0;
    QByteArray bytes;
    qsizetype size = 0;      // of the bytes, kept once they are written
    QChar firstChar;
    std::int64_t unencodable = 0;
    int lastRow = -1;        // the last row written
    qsizetype expect = 0;    // bytes the chunk will likely take
};

bool wanted(const std::vector<bool>* onlyRows, int r) {
    return !onlyRows || (r < static_cast<int>(onlyRows->size()) && (*onlyRows)[r]);
}

void formatChunk(Chunk& c, const platform::GridStore& grid, const RowLayout& layout, const std::vector<bool>* onlyRows,
            const ByteEncoding& encoding) {
    EncodedSink sink(encoding, c.expect);
    for (int r = c.first; r < c.end; ++r) {
        if (!wanted(onlyRows, r)) continue;
        format::row(sink, grid, r, layout);
        c.lastRow = r;
    }
    c.bytes = sink.take();
    c.size = c.bytes.size();
    c.firstChar = sink.first();
    c.unencodable = sink.unencodable();
}

// The chunks of one batch, written in order as they become ready. A thread about to format a chunk
// more than `ahead` chunks past the next one to write waits, which bounds the bytes held.
class Batch {
public:
    Batch(std::vector<Chunk>& chunks, int ahead, platform::LineWriter& out)
        : chunks_(chunks), ready_(chunks.size(), false), ahead_(ahead), out_(out) {}

    // A fault in formatting or writing ends the batch: every thread waiting for room goes, the
    // fault goes on to the caller of runPieces().
    template <typename Format>
    void run(int i, const Format& formatChunk) {
        if (!waitForRoom(i)) return;
        try {
            formatChunk(chunks_[static_cast<std::size_t>(i)]);
            {
                std::lock_guard lock(mutex_);
                ready_[static_cast<std::size_t>(i)] = true;
            }
            writeReady();
        } catch (...) {
            std::lock_guard lock(mutex_);
            failed_ = true;
            room_.notify_all();
            throw;
        }
    }

private:
    bool waitForRoom(int i) {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return failed_ || i < written_ + ahead_; });
        return !failed_;
    }

    // Writes the chunks that are next in order and ready, unless another thread is at it.
    void writeReady() {
        std::unique_lock lock(mutex_);
        while (!writing_ && !failed_ && written_ < static_cast<int>(chunks_.size()) &&
               ready_[static_cast<std::size_t>(written_)]) {
            writing_ = true;
            Chunk& c = chunks_[static_cast<std::size_t>(written_)];
            lock.unlock();
            try {
                out_.writeEncoded(c.bytes, c.firstChar, c.unencodable);
            } catch (...) {
                lock.lock();
                writing_ = false;
                throw;
            }
            c.bytes = QByteArray();
            lock.lock();
            writing_ = false;
            ++written_;
            room_.notify_all();
        }
    }

    std::vector<Chunk>& chunks_;
    std::vector<bool> ready_;
    const int ahead_;
    platform::LineWriter& out_;
    std::mutex mutex_;
    std::condition_variable room_;
    int written_ = 0;
    bool writing_ = false;
    bool failed_ = false;
};

// Bytes per row from a few rows' characters, so that the first chunks need not grow their buffers.
std::int64_t firstGuess(const platform::GridStore& grid, const RowLayout& layout) {
    const int rows = grid.ListCount();
    const int samples = std::min(rows, 16);
    std::int64_t characters = 0;
    for (int k = 0; k < samples; ++k) characters += grid.RowTextLength(static_cast<int>(std::int64_t(rows) * k / samples));
    const std::int64_t perLine = static_cast<std::int64_t>(layout.columnEnd - layout.firstColumn) * layout.delimiter.size() + 1;
    return std::max<std::int64_t>(1, characters / std::max(samples, 1) + perLine);
}

} // namespace

bool writeInChunks(const platform::GridStore& grid, const RowLayout& layout, const std::vector<bool>* onlyRows,
                   platform::LineWriter& out, const WriteProgress& progress, const ExportOptions& options) {
    int unit;
    if (!platform::decodesByLine(out.encoding(), unit)) return false;
    const ByteEncoding encoding(out.encoding(), layout.delimiter);
    const int threads = platform::workerThreads();
    const int rows = grid.ListCount();
    int chunkRows = std::max(1, options.firstChunkRows);   // rows written per chunk
    int batchChunks = options.firstBatchChunks > 0 ? options.firstBatchChunks : threads;
    std::int64_t perRow = firstGuess(grid, layout);   // bytes per written row

    // A failed write (a full disk) ends the save: the rest would be formatted for nothing.
    for (int next = 0; next < rows && !out.failed();) {
        const auto start = Clock::now();
        std::vector<Chunk> chunks;
        std::int64_t written = 0;
        while (static_cast<int>(chunks.size()) < batchChunks && next < rows) {
            Chunk c;
            c.first = next;
            int taken = 0;
            if (onlyRows) {
                while (next < rows && taken < chunkRows) taken += wanted(onlyRows, next++);
            } else {
                next = static_cast<int>(std::min<std::int64_t>(rows, static_cast<std::int64_t>(next) + chunkRows));
                taken = next - c.first;
            }
            c.end = next;
            c.expect = static_cast<qsizetype>(std::min<std::int64_t>(kChunkBytes * 2, perRow * taken * 9 / 8));
            written += taken;
            chunks.push_back(std::move(c));
        }
        Batch batch(chunks, 2 * threads, out);
        platform::runPieces(static_cast<int>(chunks.size()), [&](int i) {
            batch.run(i, [&](Chunk& c) { formatChunk(c, grid, layout, onlyRows, encoding); });
        });
        std::int64_t bytes = 0;
        int lastRow = -1;
        for (const Chunk& c : chunks) {
            bytes += c.size;
            lastRow = std::max(lastRow, c.lastRow);
        }
        if (progress && lastRow >= 0) progress(lastRow);

        // Chunks of about kChunkBytes, batches of about kBatchTime.
        const auto took = Clock::now() - start;
        perRow = std::max<std::int64_t>(1, bytes / std::max<std::int64_t>(1, written));
        chunkRows = static_cast<int>(std::min<std::int64_t>(2 * static_cast<std::int64_t>(chunkRows),
                                                            std::max<std::int64_t>(64, kChunkBytes / perRow)));
        const double scale = std::chrono::duration<double>(kBatchTime) / std::max(took, Clock::duration(1));
        batchChunks = static_cast<int>(std::clamp(batchChunks * std::min(scale, 2.0), double(threads), 1024.0));
        platform::yieldIfDue();
    }
    return true;
}

} // namespace io
