#include "tasks/find/Duplicates.h"

#include "mainwindow/wMain.h"
#include "platform/threads/WorkerPool.h"
#include "tasks/frame/JobStart.h"
#include "tasks/frame/RowRanges.h"
#include "tasks/frame/TaskRun.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>

namespace tasks::find {

namespace {

std::uint64_t finalMix(std::uint64_t h) {
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebULL;
    return h ^ (h >> 31);
}

// One word folded into a running hash: the high and low halves of a 128-bit product.
std::uint64_t fold(std::uint64_t h, std::uint64_t word) {
    const auto m = static_cast<unsigned __int128>(h ^ word) * 0x9e3779b97f4a7c15ULL;
    return static_cast<std::uint64_t>(m) ^ static_cast<std::uint64_t>(m >> 64);
}

std::uint64_t load64(const unsigned char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

// Bytes sixteen at a time in two independent chains, the length first. The last word may overlap
// bytes already taken: it depends on the text alone all the same.
std::uint64_t hashBytes(const unsigned char* p, std::size_t n, std::uint64_t seed) {
    const std::size_t total = n;
    std::uint64_t a = fold(seed, n);
    std::uint64_t b = seed ^ 0xa4093822299f31d0ULL;
    for (; n >= 16; p += 16, n -= 16) {
        a = fold(a, load64(p));
        b = fold(b, load64(p + 8));
    }
    if (n >= 8) {
        a = fold(a, load64(p));
        p += 8;
        n -= 8;
    }
    if (n > 0) {
        std::uint64_t word = 0;
        if (total >= 8) {
            word = load64(p + n - 8);
        } else {
            for (std::size_t i = 0; i < n; ++i) word |= static_cast<std::uint64_t>(p[i]) << (8 * i);
        }
        b = fold(b, word);
    }
    return fold(a, b);
}

constexpr std::uint64_t kLatin1Seed = 0x243f6a8885a308d3ULL;
constexpr std::uint64_t kWideSeed = 0x13198a2e03707344ULL;

// The key's text, cells back to back, and their lengths, by character codes, so that a key hashes
// alike whether the grid keeps its cells as Latin-1 or UTF-16: a key of Latin-1 characters as those
// bytes, any other (it cannot equal a Latin-1 one) as UTF-16 units. Cells of one Latin-1 row that
// lie side by side (most keys) are hashed where they lie, with no copy.
std::uint64_t hashKey(std::span<const QAnyStringView> key) {
    std::uint64_t lengths = 0x452821e638d01377ULL;
    bool latin1 = true;
    bool adjacent = true;
    bool wide = false;
    const unsigned char* start = nullptr;
    const unsigned char* end = nullptr;
    std::size_t total = 0;
    for (QAnyStringView cell : key) {
        const auto n = static_cast<std::size_t>(cell.size());
        lengths = lengths * 0x100000001b3ULL + n;
        total += n;
        if (n == 0) continue;
        cell.visit([&](auto text) {
            using View = decltype(text);
            if constexpr (std::is_same_v<View, QLatin1StringView>) {
                const auto* p = reinterpret_cast<const unsigned char*>(text.data());
                if (!start) start = end = p;
                adjacent = adjacent && p == end;
                end = p + n;
            } else {
                latin1 = false;
                if constexpr (std::is_same_v<View, QStringView>) {
                    char16_t all = 0;
                    for (std::size_t i = 0; i < n; ++i) all |= text.utf16()[i];
                    wide = wide || all > 0xff;
                } else {
                    wide = true;  // UTF-8: not a form the grid keeps
                }
            }
        });
    }
    if (latin1 && adjacent) return fold(hashBytes(start, total, kLatin1Seed), lengths);
    thread_local std::vector<char16_t> units;
    thread_local std::vector<unsigned char> bytes;
    units.clear();
    bytes.clear();
    for (QAnyStringView cell : key) {
        cell.visit([&](auto text) {
            using View = decltype(text);
            if constexpr (std::is_same_v<View, QLatin1StringView>) {
                for (char c : text) {
                    if (wide)
                        units.push_back(static_cast<unsigned char>(c));
                    else
                        bytes.push_back(static_cast<unsigned char>(c));
                }
            } else if constexpr (std::is_same_v<View, QStringView>) {
                for (QChar c : text) {
                    if (wide)
                        units.push_back(c.unicode());
                    else
                        bytes.push_back(static_cast<unsigned char>(c.unicode()));
                }
            } else {
                for (QChar c : text.toString()) units.push_back(c.unicode());
            }
        });
    }
    if (wide)
        return fold(hashBytes(reinterpret_cast<const unsigned char*>(units.data()), 2 * units.size(), kWideSeed), lengths);
    return fold(hashBytes(bytes.data(), bytes.size(), kLatin1Seed), lengths);
}

KeyHash& forcedKeyHash() {
    static KeyHash hash = nullptr;
    return hash;
}

// The key cells of a row where they lie; empty views for cells past the stored ones.
void loadKey(const platform::GridStore& grid, const std::vector<int>& columns, int row,
             std::vector<QAnyStringView>& into) {
    thread_local std::vector<QAnyStringView> cells;
    cells.resize(static_cast<std::size_t>(std::max(0, grid.ColumnCount())));
    const int stored = grid.CellViews(row, cells);
    into.resize(columns.size());
    for (std::size_t k = 0; k < columns.size(); ++k)
        into[k] = columns[k] >= 0 && columns[k] < stored ? cells[static_cast<std::size_t>(columns[k])] : QAnyStringView();
}

std::size_t capacityFor(std::size_t rows) {
    std::size_t capacity = 16;
    while (capacity < rows * 2) capacity <<= 1;
    return capacity;
}

// A row's key hash and whether it repeats an earlier row.
struct RangeKeys {
    std::vector<std::uint64_t> hashes;
    std::vector<std::uint8_t> duplicate;
};

// Which part of the hash range a key falls in: high bits, which the index's slot choice leaves alone.
int partOf(std::uint64_t hash, int parts) {
    return static_cast<int>(((hash >> 32) * static_cast<std::uint64_t>(parts)) >> 32);
}

void findDuplicates(wMain& w, const std::vector<int>& keyColumns) {
    forceAllColumns(w);
    w.pDupesFound = 0;
    TaskRun run(w, QStringLiteral("Finding Duplicates ..."));
    platform::GridStore& grid = w.lstGrid->store();
    // Equal keys hash alike, so each part of the hash range keeps its own index, offered its rows in
    // order on one thread: the first of equal rows stays the reference, whatever the thread count.
    const int parts = platform::workerThreads();
    std::vector<std::unique_ptr<DuplicateIndex>> indexes;
    // Each part gets its share and a few standard deviations more, so the parts together take
    // no more room than one index for every row would.
    const int perPart = grid.ListCount() / parts;
    const int room = perPart + 4 * static_cast<int>(std::sqrt(static_cast<double>(perPart))) + 16;
    // Each is made on the thread that fills it, in the first batch.
    indexes.resize(static_cast<std::size_t>(parts));
    qint64 visited = 0;
    RowSteps<RangeKeys> steps;
    steps.work = [&](RowRange range, RangeKeys& keys) {
        const auto size = static_cast<std::size_t>(range.end - range.first);
        keys.hashes.resize(size);
        keys.duplicate.assign(size, 0);
        for (int i = range.first; i < range.end; ++i)
            keys.hashes[static_cast<std::size_t>(i - range.first)] = DuplicateIndex::hashRow(grid, keyColumns, i);
    };
    steps.batch = [&](std::span<const RowRange> ranges, std::span<RangeKeys> keys) {
        platform::runPieces(parts, [&](int part) {
            std::unique_ptr<DuplicateIndex>& index = indexes[static_cast<std::size_t>(part)];
            if (!index) index = std::make_unique<DuplicateIndex>(grid, keyColumns, room);
            // This part's rows in order, so that each one's slot is fetched a few rows ahead.
            struct Offer {
                int row;
                int range;
                std::uint64_t hash;
            };
            thread_local std::vector<Offer> mine;
            mine.clear();
            for (std::size_t k = 0; k < ranges.size(); ++k)
                for (int i = ranges[k].first; i < ranges[k].end; ++i) {
                    const std::uint64_t hash = keys[k].hashes[static_cast<std::size_t>(i - ranges[k].first)];
                    if (partOf(hash, parts) == part) mine.push_back({i, static_cast<int>(k), hash});
                }
            constexpr std::size_t kAhead = 8;
            for (std::size_t j = 0; j < mine.size() && j < kAhead; ++j) index->prefetch(mine[j].hash);
            for (std::size_t j = 0; j < mine.size(); ++j) {
                if (j + kAhead < mine.size()) index->prefetch(mine[j + kAhead].hash);
                const Offer& o = mine[j];
                if (index->offer(o.row, o.hash))
                    keys[static_cast<std::size_t>(o.range)].duplicate[static_cast<std::size_t>(o.row - ranges[o.range].first)] = 1;
            }
        });
    };
    steps.apply = [&](RowRange range, RangeKeys& keys) {
        for (int i = range.first; i < range.end; ++i) {
            ++visited;
            run.progress(i);
            if (keys.duplicate[static_cast<std::size_t>(i - range.first)]) {
                grid.SetSelected(i, true);
                ++w.pDupesFound;
            }
        }
    };
    forEachRowRange(RowWork::Workers, [&] { return grid.ListCount(); }, steps);
    run.finish(QStringLiteral("Action Complete: ") + QString::number(visited) +
               QStringLiteral(" Rows Processed ...  Duplicates Found: ") + QString::number(w.pDupesFound));
}

} // namespace

DuplicateIndex::DuplicateIndex(const platform::GridStore& grid, std::vector<int> keyColumns, int expectedRows)
    : grid_(grid), columns_(std::move(keyColumns)), key_(columns_.size()),
      slots_(capacityFor(static_cast<std::size_t>(expectedRows < 0 ? grid.ListCount() : expectedRows))) {}

// The cells' lengths go in, so that "ab","c" and "a","bc" hash apart as they compare apart.
std::uint64_t DuplicateIndex::hashRow(const platform::GridStore& grid, const std::vector<int>& keyColumns, int row) {
    thread_local std::vector<QAnyStringView> key;
    loadKey(grid, keyColumns, row, key);
    const KeyHash forced = forcedKeyHash();
    return finalMix(forced ? forced(key) : hashKey(key));
}

bool DuplicateIndex::offer(int row) { return offer(row, hashRow(grid_, columns_, row)); }

void DuplicateIndex::prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]); }

bool DuplicateIndex::offer(int row, std::uint64_t hash) {
    if ((used_ + 1) * 2 > slots_.size()) grow();
    const auto check = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t mask = slots_.size() - 1;
    // The row's cells are read only when a reference's check agrees: most rows are new and are
    // never read here at all.
    bool keyLoaded = false;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.row < 0) {
            slot = {check, row};
            ++used_;
            return false;
        }
        if (slot.check != check) continue;
        if (!keyLoaded) {
            loadKey(grid_, columns_, row, key_);
            keyLoaded = true;
        }
        if (sameKeyAs(slot.row)) return true;
    }
}

bool DuplicateIndex::sameKeyAs(int reference) {
    loadKey(grid_, columns_, reference, referenceKey_);
    for (std::size_t k = 0; k < columns_.size(); ++k)
        if (!QAnyStringView::equal(referenceKey_[k], key_[k])) return false;
    return true;
}

void DuplicateIndex::insert(std::uint64_t hash, int row) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].row >= 0) i = (i + 1) & mask;
    slots_[i] = {static_cast<std::uint32_t>(hash >> 32), row};
}

// Only when rows were added after the start: the references' hashes are taken from the grid again.
void DuplicateIndex::grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old)
        if (slot.row >= 0) insert(hashRow(grid_, columns_, slot.row), slot.row);
}

void setKeyHashForTests(KeyHash hash) { forcedKeyHash() = hash; }

bool startDuplicates(wMain& w, std::vector<int> keyColumns, QPointer<QWidget> origin) {
    auto columns = std::make_shared<const std::vector<int>>(std::move(keyColumns));
    return startJob(w, [columns](wMain& m) { findDuplicates(m, *columns); }, origin);
}

} // namespace tasks::find
