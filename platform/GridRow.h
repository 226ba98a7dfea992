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
    // Drops the cells from `cells` on.
    void truncate(int cells);

    // Heap bytes held, malloc's own size word included.
    std::size_t heapBytes() const;

private:
    explicit GridRow(unsigned char* block) : block_(block) {}
    void rebuild(int column, QStringView text);
    bool shrinkInPlace(std::span<const int> columns, std::span<const QStringView> texts);
    std::ptrdiff_t rebuildCounted(int column, QStringView text);

    unsigned char* block_ = nullptr;
};

} // namespace platform
