#include "tasks/find/Duplicates.h"

#include "mainwindow/wMain.h"
#include "platform/CooperativeThread.h"
#include "tasks/frame/CellText.h"
#include "tasks/frame/JobStart.h"
#include "tasks/frame/TaskRun.h"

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

// Cell by cell, so that "ab","c" and "a","bc" hash apart as they compare apart.
std::uint64_t hashCells(const std::vector<QAnyStringView>& cells) {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL;
    for (QAnyStringView cell : cells) h = (h ^ hashText(cell)) * 0xff51afd7ed558ccdULL;
    return finalMix(h);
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

void findDuplicates(wMain& w, const std::vector<int>& keyColumns) {
    forceAllColumns(w);
    w.pDupesFound = 0;
    TaskRun run(w, QStringLiteral("Finding Duplicates ..."));
    platform::GridStore& grid = w.lstGrid->store();
    DuplicateIndex index(grid, keyColumns);
    qint64 visited = 0;
    for (int i = 0; i < grid.ListCount(); ++i) {
        ++visited;
        run.progress(i);
        if (index.offer(i)) {
            grid.SetSelected(i, true);
            ++w.pDupesFound;
        }
        platform::yield();
    }
    run.finish(QStringLiteral("Action Complete: ") + QString::number(visited) +
               QStringLiteral(" Rows Processed ...  Duplicates Found: ") + QString::number(w.pDupesFound));
}

} // namespace

DuplicateIndex::DuplicateIndex(const platform::GridStore& grid, std::vector<int> keyColumns)
    : grid_(grid), columns_(std::move(keyColumns)), key_(columns_.size()), slots_(capacityFor(grid.ListCount())) {}

bool DuplicateIndex::offer(int row) {
    if ((used_ + 1) * 2 > slots_.size()) grow();
    loadKey(grid_, columns_, row, key_);
    const std::uint64_t hash = hashCells(key_);
    const auto check = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.row < 0) {
            slot = {check, row};
            ++used_;
            return false;
        }
        if (slot.check == check && sameKeyAs(slot.row)) return true;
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
    std::vector<QAnyStringView> cells(columns_.size());
    for (const Slot& slot : old) {
        if (slot.row < 0) continue;
        loadKey(grid_, columns_, slot.row, cells);
        insert(hashCells(cells), slot.row);
    }
}

bool startDuplicates(wMain& w, std::vector<int> keyColumns, QPointer<QWidget> origin) {
    auto columns = std::make_shared<const std::vector<int>>(std::move(keyColumns));
    return startJob(w, [columns](wMain& m) { findDuplicates(m, *columns); }, origin);
}

} // namespace tasks::find
