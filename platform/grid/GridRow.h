#pragma once
// One grid row in a single heap block: a small header, the end offset of every cell, then the
// cells' text back to back. The text is Latin-1 while every character fits, UTF-16 otherwise;
// offsets are 16-bit while the row holds fewer than 65,536 characters. A row of empty cells
// holds no block at all.
#include <QAnyStringView>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

class GridRow {
public:
    GridRow() = default;
    explicit GridRow(std::span<const QStringView> cells);
    // Cells given as Latin-1 text (bytes read without decoding).
    explicit GridRow(std::span<const QLatin1StringView> cells);
    GridRow(GridRow&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    GridRow& operator=(GridRow&& other) noexcept;
    GridRow(const GridRow&) = delete;
    GridRow& operator=(const GridRow&) = delete;
    ~GridRow();

    // Cells past the stored ones read as empty.
    int cellCount() const;
    QString cell(int column) const;
    // The cell's text where it lies (Latin-1 or UTF-16), without a copy; valid until the row changes.
    QAnyStringView cellView(int column) const;
    // Views of the stored cells 0, 1, ... into `into`, as many as both hold; returns how many.
    // Readers of whole rows decode the block once instead of once a cell.
    int cellViews(std::span<QAnyStringView> into) const;
    int cellLength(int column) const;
    // Characters (UTF-16 units) of all its cells together.
    std::int64_t textLength() const;
    // Rewrites only this row; columns past the stored ones are added as empty cells. Returns how
    // much heapBytes() changed.
    std::ptrdiff_t setCell(int column, QStringView text);
    // Several cells of this row rewritten at once, in one new block: `columns` ascending, each
    // with its text in `texts`.
    void setCells(std::span<const int> columns, std::span<const QStringView> texts);
    // This row with those cells rewritten, as a new row; this one stays as it is (worker threads
    // build rows so while the grid is only read).
    GridRow withCells(std::span<const int> columns, std::span<const QStringView> texts) const;
    // The same from texts in either form (parts of this row's own cells among them).
    GridRow withCells(std::span<const int> columns, std::span<const QAnyStringView> texts) const;
    // The block such a row would hold, appended to `into` (a buffer kept from row to row, so that
    // building it allocates nothing) on a 4-byte boundary; returns its size, so it is the last
    // that many bytes. assign() takes it later.
    std::size_t appendWithCells(std::span<const int> columns, std::span<const QAnyStringView> texts,
                                std::vector<unsigned char>& into) const;
    // Takes a block built by appendWithCells, copied over this row's own block when it fits there.
    // Returns how much heapBytes() changed.
    std::ptrdiff_t assign(std::span<const unsigned char> block);
    // Drops the cells from `cells` on.
    void truncate(int cells);

    // Asks the processor to fetch the block ahead of its use (readers and writers of many rows in
    // turn): its first lines and malloc's size word before it.
    void prefetch() const {
        if (!block_) return;
        __builtin_prefetch(block_ - 8);
        __builtin_prefetch(block_ + 56);
        __builtin_prefetch(block_ + 120);
    }

    // Heap bytes held, malloc's own size word included.
    std::size_t heapBytes() const;

private:
    explicit GridRow(unsigned char* block) : block_(block) {}
    void rebuild(int column, QStringView text);
    std::ptrdiff_t rebuildCounted(int column, QStringView text);

    unsigned char* block_ = nullptr;
};

} // namespace platform
