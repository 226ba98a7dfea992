#pragma once
// Duplicate rows in one pass: rows are offered top-down, and a row whose key cells equal, one by
// one, those of a row offered earlier is a duplicate. Rows are told apart by position only.
#include "platform/grid/GridStore.h"

#include <QAnyStringView>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <span>
#include <vector>

class wMain;

namespace tasks::find {

class DuplicateIndex {
public:
    // Room for `expectedRows` references (the grid's row count when negative); it grows past them.
    DuplicateIndex(const platform::GridStore& grid, std::vector<int> keyColumns, int expectedRows = -1);

    // True when an earlier offered row has the same key; otherwise the row is kept as a reference.
    bool offer(int row);
    // The same with the row's hash already taken (hashRow).
    bool offer(int row, std::uint64_t hash);

    // A hint that a row of this hash is offered soon: its place in the index is fetched meanwhile.
    void prefetch(std::uint64_t hash) const;

    // The hash of a row's key cells; reads the grid only, so any thread may take it.
    static std::uint64_t hashRow(const platform::GridStore& grid, const std::vector<int>& keyColumns, int row);

private:
    struct Slot {
        std::uint32_t check = 0;  // high half of the key's hash
        std::int32_t row = -1;    // -1: free
    };

    bool sameKeyAs(int reference);
    void insert(std::uint64_t hash, int row);
    void grow();

    const platform::GridStore& grid_;
    std::vector<int> columns_;
    std::vector<QAnyStringView> key_;  // the key cells of the row being offered, read in place
    std::vector<QAnyStringView> referenceKey_;
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

// Tests only: a hash taken in place of the key's own (nullptr: the real one again), so that keys
// that differ can be made to hash alike. Set it while no task runs.
using KeyHash = std::uint64_t (*)(std::span<const QAnyStringView> key);
void setKeyHashForTests(KeyHash hash);

// "Show Duplicate Rows" over the given key columns (taken now). The dialog that asked, if any, is
// closed at the end. False when another job runs.
bool startDuplicates(wMain& w, std::vector<int> keyColumns, QPointer<QWidget> origin = {});

} // namespace tasks::find
