#pragma once
// What every row of the action list is: a title, a folder, an item or a divider. Code tells the
// kinds apart with dynamic_cast. Rows live in arrays of owning pointers (the list's top level,
// a title's or a folder's children), in display order.
#include <cstddef>
#include <memory>
#include <vector>

class SourceListRow {
public:
    virtual ~SourceListRow() = default;

    // Where the last paint drew the row, in the list's coordinates: the top of its band (for a
    // divider the bottom), -1 when the last paint did not draw it, 0 before the first paint.
    int rowTop = 0;

protected:
    SourceListRow() = default;
};

using SourceListRows = std::vector<std::unique_ptr<SourceListRow>>;

// The row at index, or nullptr outside 0..size-1.
inline SourceListRow* rowAt(const SourceListRows& rows, int index) {
    return index >= 0 && std::size_t(index) < rows.size() ? rows[std::size_t(index)].get() : nullptr;
}
