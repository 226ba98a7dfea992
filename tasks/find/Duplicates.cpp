#include "tasks/find/Duplicates.h"

#include "mainwindow/wMain.h"
#include "platform/WorkerPool.h"
#include "tasks/frame/CellText.h"
#include "tasks/frame/JobStart.h"
#include "tasks/frame/RowRanges.h"
#include "tasks/frame/TaskRun.h"

#include <cmath>
#include <memory>

namespace tasks::find {

namespace {

std::uint64_t finalMix(std::uint64_t h) {
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebULL;
    return h ^ (h >> 31);
}

char16_t codeOf(char c) { return static_cast<uchar>(c); }
char16_t codeOf(QChar c) { return c.unicode(); }

// By character codes, so that a text hashes alike whether the grid keeps it as Latin-1 or UTF-16.
std::uint64_t hashText(QAnyStringView cell) {
    return withText(cell, [](auto text) {
        std::uint64_t h = 0xcbf29ce484222325ULL ^ static_cast<std::uint64_t>(text.size());
        for (auto c : text) h = (h ^ codeOf(c)) * 0x100000001b3ULL;
        return h;
    });
}

std::size_t capacityFor(std::size_t rows) {
    std::size_t capacity = 16;
    while (capacity < rows * 2) capacity <<= 1;
    return capacity;
}

void loadKey(const platform::GridStore& grid, const std::vector<int>& columns, int row,
             std::vector<QAnyStringView>& into) {
    for (std::size_t k = 0; k < columns.size(); ++k) into[k] = grid.CellView(row, columns[k]);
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
    for (int p = 0; p < parts; ++p) indexes.push_back(std::make_unique<DuplicateIndex>(grid, keyColumns, room));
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
            DuplicateIndex& index = *indexes[static_cast<std::size_t>(part)];
            for (std::size_t k = 0; k < ranges.size(); ++k) {
                for (int i = ranges[k].first; i < ranges[k].end; ++i) {
                    const auto at = static_cast<std::size_t>(i - ranges[k].first);
                    const std::uint64_t hash = keys[k].hashes[at];
                    if (partOf(hash, parts) == part && index.offer(i, hash)) keys[k].duplicate[at] = 1;
                }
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

// Cell by cell, so that "ab","c" and "a","bc" hash apart as they compare apart.
std::uint64_t DuplicateIndex::hashRow(const platform::GridStore& grid, const std::vector<int>& keyColumns, int row) {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL;
    for (int column : keyColumns) h = (h ^ hashText(grid.CellView(row, column))) * 0xff51afd7ed558ccdULL;
    return finalMix(h);
}

bool DuplicateIndex::offer(int row) { return offer(row, hashRow(grid_, columns_, row)); }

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

bool DuplicateIndex::sameKeyAs(int reference) const {
    for (std::size_t k = 0; k < columns_.size(); ++k)
        if (!QAnyStringView::equal(grid_.CellView(reference, columns_[k]), key_[k])) return false;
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

bool startDuplicates(wMain& w, std::vector<int> keyColumns, QPointer<QWidget> origin) {
    auto columns = std::make_shared<const std::vector<int>>(std::move(keyColumns));
    return startJob(w, [columns](wMain& m) { findDuplicates(m, *columns); }, origin);
}

} // namespace tasks::find
