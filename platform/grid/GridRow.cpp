#include "platform/grid/GridRow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#include <malloc.h>

namespace platform {

namespace {

// Header word: cell count in the low 30 bits, then the two width flags.
constexpr std::uint32_t kCountMask = 0x3fffffffu;
constexpr std::uint32_t kWideText = 1u << 30;
constexpr std::uint32_t kWideOffsets = 1u << 31;
constexpr std::size_t kHeaderBytes = 4;
constexpr std::size_t kMaxNarrowOffset = 0xffff;

bool fitsLatin1(const char16_t* p, std::size_t n) {
    // OR-reduce so the loop vectorises; any unit above 0xFF leaves a high bit set.
    char16_t acc = 0;
    for (std::size_t i = 0; i < n; ++i) acc |= p[i];
    return acc < 0x100;
}

bool fitsLatin1(QStringView s) { return fitsLatin1(s.utf16(), static_cast<std::size_t>(s.size())); }

// One cell's text as a source for encoding: UTF-16 units or Latin-1 bytes.
struct Piece {
    const void* data = nullptr;
    std::size_t length = 0;
    bool wide = false;

    bool fitsLatin1() const { return !wide || platform::fitsLatin1(static_cast<const char16_t*>(data), length); }
};

Piece pieceOf(QStringView s) { return {s.utf16(), static_cast<std::size_t>(s.size()), true}; }
Piece pieceOf(QLatin1StringView s) { return {s.data(), static_cast<std::size_t>(s.size()), false}; }

// Cells are mostly short: overlapping word copies beat a library call for each. Both words are
// read before either is written, and longer texts are moved, so the text may be a part of the
// block it is written into.
void copyBytes(unsigned char* dst, const unsigned char* src, std::size_t n) {
    auto move = [&](auto word) {
        constexpr std::size_t w = sizeof word;
        decltype(word) head, tail;
        std::memcpy(&head, src, w);
        std::memcpy(&tail, src + n - w, w);
        std::memcpy(dst, &head, w);
        std::memcpy(dst + n - w, &tail, w);
    };
    if (n > 16) std::memmove(dst, src, n);
    else if (n >= 8) move(std::uint64_t());
    else if (n >= 4) move(std::uint32_t());
    else if (n >= 2) move(std::uint16_t());
    else if (n == 1) *dst = *src;
}

bool isUtf8(QAnyStringView s) {
    return s.visit([](auto v) {
        using View = decltype(v);
        return !std::is_same_v<View, QStringView> && !std::is_same_v<View, QLatin1StringView>;
    });
}

// A Latin-1 or UTF-16 view (UTF-8 is decoded before it gets here).
Piece pieceOf(QAnyStringView s) {
    return {s.data(), static_cast<std::size_t>(s.size()), s.visit([](auto v) {
                return std::is_same_v<decltype(v), QStringView>;
            })};
}

// The pieces of texts in either form rows keep; UTF-8 ones are not such a form and are decoded first.
class KeptForms {
public:
    explicit KeptForms(std::span<const QAnyStringView> texts) : texts_(texts) {
        if (std::none_of(texts.begin(), texts.end(), isUtf8)) return;
        for (QAnyStringView t : texts) decoded_.push_back(t.toString());
        views_.assign(decoded_.begin(), decoded_.end());
        texts_ = views_;
    }
    KeptForms(const KeptForms&) = delete;
    KeptForms& operator=(const KeptForms&) = delete;

    Piece operator()(std::size_t k) const { return pieceOf(texts_[k]); }

private:
    std::span<const QAnyStringView> texts_;
    std::vector<QString> decoded_;
    std::vector<QAnyStringView> views_;
};

inline void copyText(unsigned char* dst, bool wideDst, Piece src) {
    if (src.length == 0) return;
    if (wideDst == src.wide) {
        copyBytes(dst, static_cast<const unsigned char*>(src.data), src.length * (wideDst ? 2 : 1));
    } else if (wideDst) {
        const auto* s = static_cast<const unsigned char*>(src.data);
        char16_t* d = reinterpret_cast<char16_t*>(dst);
        for (std::size_t i = 0; i < src.length; ++i) d[i] = s[i];
    } else {
        const auto* s = static_cast<const char16_t*>(src.data);
        for (std::size_t i = 0; i < src.length; ++i) dst[i] = static_cast<unsigned char>(s[i]);
    }
}

// glibc keeps one size word before every block.
constexpr std::size_t kMallocHeaderBytes = 8;

// How much a block grew from `before` usable bytes.
std::ptrdiff_t grownFrom(std::size_t before, void* block) {
    return static_cast<std::ptrdiff_t>(malloc_usable_size(block)) - static_cast<std::ptrdiff_t>(before);
}

void* allocate(std::size_t bytes) {
    void* p = std::malloc(bytes);
    if (!p) throw std::bad_alloc();
    return p;
}

// A decoded view of a block; pointers stay valid until the block is reallocated.
struct Layout {
    std::uint32_t cells = 0;
    bool wideText = false;
    bool wideOffsets = false;
    unsigned char* offsets = nullptr;
    unsigned char* text = nullptr;

    static Layout of(unsigned char* block) {
        Layout l;
        if (!block) return l;
        std::uint32_t header;
        std::memcpy(&header, block, sizeof header);
        l.cells = header & kCountMask;
        l.wideText = header & kWideText;
        l.wideOffsets = header & kWideOffsets;
        l.offsets = block + kHeaderBytes;
        l.text = l.offsets + l.cells * (l.wideOffsets ? 4 : 2);
        return l;
    }
    std::size_t unit() const { return wideText ? 2 : 1; }
    // End of cell i in text units; the end of cell -1 is 0.
    std::uint32_t end(int i) const {
        if (i < 0) return 0;
        if (wideOffsets) {
            std::uint32_t v;
            std::memcpy(&v, offsets + 4 * i, 4);
            return v;
        }
        std::uint16_t v;
        std::memcpy(&v, offsets + 2 * i, 2);
        return v;
    }
    void setEnd(int i, std::uint32_t v) {
        if (wideOffsets) {
            std::memcpy(offsets + 4 * i, &v, 4);
        } else {
            const auto narrow = static_cast<std::uint16_t>(v);
            std::memcpy(offsets + 2 * i, &narrow, 2);
        }
    }
    // Adds delta to the ends of cells from..cells-1 (typed loops, so they vectorise).
    void shiftEnds(std::uint32_t from, std::int64_t delta) {
        if (wideOffsets) {
            auto* e = reinterpret_cast<std::uint32_t*>(offsets);
            for (std::uint32_t i = from; i < cells; ++i) e[i] = static_cast<std::uint32_t>(e[i] + delta);
        } else {
            auto* e = reinterpret_cast<std::uint16_t*>(offsets);
            for (std::uint32_t i = from; i < cells; ++i) e[i] = static_cast<std::uint16_t>(e[i] + delta);
        }
    }
    std::uint32_t totalUnits() const { return cells ? end(static_cast<int>(cells) - 1) : 0; }
    std::size_t bytes() const {
        return kHeaderBytes + cells * (wideOffsets ? 4 : 2) + totalUnits() * unit();
    }
    Piece piece(int i) const {
        const std::uint32_t start = end(i - 1);
        return {text + start * unit(), end(i) - start, wideText};
    }
};

// The block that holds cells 0 .. count-1 (`pieceAt(i)` gives each): its size and forms. Empty
// cells at the end are left out; no cell left needs no block (bytes 0).
struct Encoding {
    std::size_t count = 0;
    bool wideText = false;
    bool wideOffsets = false;
    std::size_t bytes = 0;
};

template <typename PieceAt>
Encoding measure(std::size_t count, PieceAt&& pieceAt) {
    Encoding e;
    while (count > 0 && pieceAt(count - 1).length == 0) --count;
    if (count == 0) return e;
    std::size_t total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Piece p = pieceAt(i);
        total += p.length;
        if (!e.wideText && !p.fitsLatin1()) e.wideText = true;
    }
    if (total > 0xffffffffu || count > kCountMask) throw std::bad_alloc();
    e.count = count;
    e.wideOffsets = total > kMaxNarrowOffset;
    e.bytes = kHeaderBytes + count * (e.wideOffsets ? 4 : 2) + total * (e.wideText ? 2 : 1);
    return e;
}

template <typename PieceAt>
void fill(unsigned char* block, const Encoding& e, PieceAt&& pieceAt) {
    const std::uint32_t header = static_cast<std::uint32_t>(e.count) | (e.wideText ? kWideText : 0) |
                                 (e.wideOffsets ? kWideOffsets : 0);
    std::memcpy(block, &header, sizeof header);
    Layout l = Layout::of(block);
    std::uint32_t at = 0;
    // Pieces that follow one another in memory (cells of one row, parts of them) are copied as one;
    // the run is kept in locals, not in a Piece whose address the copy takes.
    const void* runData = nullptr;
    std::size_t runLength = 0;
    bool runWide = false;
    std::uint32_t runAt = 0;
    for (std::size_t i = 0; i < e.count; ++i) {
        const Piece p = pieceAt(i);
        if (p.length > 0) {
            if (runLength > 0 && p.wide == runWide &&
                p.data == static_cast<const unsigned char*>(runData) + runLength * (runWide ? 2 : 1)) {
                runLength += p.length;
            } else {
                copyText(l.text + runAt * l.unit(), e.wideText, Piece{runData, runLength, runWide});
                runData = p.data;
                runLength = p.length;
                runWide = p.wide;
                runAt = at;
            }
        }
        at += static_cast<std::uint32_t>(p.length);
        l.setEnd(static_cast<int>(i), at);
    }
    copyText(l.text + runAt * l.unit(), e.wideText, Piece{runData, runLength, runWide});
}

// A new block holding cells 0 .. count-1, or nullptr for none.
template <typename PieceAt>
unsigned char* encode(std::size_t count, PieceAt&& pieceAt) {
    const Encoding e = measure(count, pieceAt);
    if (e.bytes == 0) return nullptr;
    auto* block = static_cast<unsigned char*>(allocate(e.bytes));
    fill(block, e, pieceAt);
    return block;
}

// A new block holding the first `count` cells of `source`, `text` standing in column `column`.
unsigned char* reencode(unsigned char* source, std::size_t count, int column, QStringView text) {
    const Layout l = Layout::of(source);
    return encode(count, [&](std::size_t i) {
        if (static_cast<int>(i) == column) return pieceOf(text);
        return i < l.cells ? l.piece(static_cast<int>(i)) : Piece{};
    });
}

// The cells of `source` with those in `columns` (ascending) replaced by textAt(k), one piece
// each (valid until the next call on this thread).
template <typename TextAt>
std::span<const Piece> piecesWith(unsigned char* source, std::span<const int> columns, TextAt&& textAt) {
    const Layout l = Layout::of(source);
    const std::size_t count =
        columns.empty() ? l.cells : std::max<std::size_t>(l.cells, static_cast<std::size_t>(columns.back()) + 1);
    thread_local std::vector<Piece> pieces;
    pieces.resize(count);
    for (std::size_t i = 0; i < l.cells && i < count; ++i) pieces[i] = l.piece(static_cast<int>(i));
    for (std::size_t i = l.cells; i < count; ++i) pieces[i] = Piece{};
    for (std::size_t k = 0; k < columns.size(); ++k) pieces[static_cast<std::size_t>(columns[k])] = textAt(k);
    return pieces;
}

template <typename TextAt>
unsigned char* withPieces(unsigned char* source, std::span<const int> columns, TextAt&& textAt) {
    const std::span<const Piece> pieces = piecesWith(source, columns, textAt);
    return encode(pieces.size(), [&](std::size_t i) { return pieces[i]; });
}

// A row whose rewritten cells never reach past where the old ones ended (as trimming leaves
// them) is rewritten in its own block, front to back, with no new block; `grown` gets how much
// heapBytes() changed. Each text is from elsewhere or a part of its own cell, so what it is copied
// from is never written before. False, and the row as it was, when the texts do not fit so.
template <typename PieceAt>
bool shrinkBlock(unsigned char*& block, std::span<const int> columns, PieceAt&& pieceAt, std::ptrdiff_t& grown) {
    Layout l = Layout::of(block);
    if (!block || static_cast<std::uint32_t>(columns.back()) >= l.cells) return false;
    std::int64_t ahead = 0;  // new minus old units so far
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const Piece p = pieceAt(k);
        if (!l.wideText && !p.fitsLatin1()) return false;
        ahead += static_cast<std::int64_t>(p.length) -
                 static_cast<std::int64_t>(l.end(columns[k]) - l.end(columns[k] - 1));
        if (ahead > 0) return false;
    }
    const std::size_t total = l.totalUnits();
    const auto newTotal = static_cast<std::size_t>(static_cast<std::int64_t>(total) + ahead);
    if ((newTotal > kMaxNarrowOffset) != l.wideOffsets) return false;
    const std::size_t unit = l.unit();
    std::uint32_t oldEnd = l.end(columns.front() - 1);
    std::uint32_t write = oldEnd;
    // Texts that follow one another in memory (unchanged cells, and parts of cells that end where
    // the next cell begins) move down as one; what moves never lies below where it goes.
    Piece run{nullptr, 0, l.wideText};
    std::uint32_t runAt = write;
    auto flush = [&] {
        if (run.length > 0 && run.data != l.text + runAt * unit) copyText(l.text + runAt * unit, l.wideText, run);
    };
    std::size_t k = 0;
    for (auto i = static_cast<std::uint32_t>(columns.front()); i < l.cells; ++i) {
        const std::uint32_t oldStart = oldEnd;
        oldEnd = l.end(static_cast<int>(i));
        Piece p{l.text + oldStart * unit, oldEnd - oldStart, l.wideText};
        if (k < columns.size() && static_cast<std::uint32_t>(columns[k]) == i) p = pieceAt(k++);
        if (p.length > 0) {
            if (p.wide == run.wide && p.data == static_cast<const unsigned char*>(run.data) + run.length * unit) {
                run.length += p.length;
            } else {
                flush();
                run = p;
                runAt = write;
            }
        }
        write += static_cast<std::uint32_t>(p.length);
        l.setEnd(static_cast<int>(i), write);
    }
    flush();
    grown = 0;
    const std::size_t newBytes = l.bytes();
    const std::size_t room = malloc_usable_size(block);
    if (room > 2 * newBytes + 64) {
        // Give back what a much shorter row no longer needs.
        if (void* p = std::realloc(block, newBytes)) block = static_cast<unsigned char*>(p);
        grown = grownFrom(room, block);
    }
    return true;
}

} // namespace

GridRow::GridRow(std::span<const QStringView> cells)
    : block_(encode(cells.size(), [&](std::size_t i) { return pieceOf(cells[i]); })) {}

GridRow::GridRow(std::span<const QLatin1StringView> cells)
    : block_(encode(cells.size(), [&](std::size_t i) { return pieceOf(cells[i]); })) {}

GridRow& GridRow::operator=(GridRow&& other) noexcept {
    if (this != &other) {
        std::free(block_);
        block_ = other.block_;
        other.block_ = nullptr;
    }
    return *this;
}

GridRow::~GridRow() { std::free(block_); }

int GridRow::cellCount() const { return static_cast<int>(Layout::of(block_).cells); }

QString GridRow::cell(int column) const {
    const Layout l = Layout::of(block_);
    if (column < 0 || static_cast<std::uint32_t>(column) >= l.cells) return {};
    const Piece p = l.piece(column);
    if (p.length == 0) return {};
    if (p.wide) return QString(static_cast<const QChar*>(p.data), static_cast<qsizetype>(p.length));
    return QString::fromLatin1(static_cast<const char*>(p.data), static_cast<qsizetype>(p.length));
}

QAnyStringView GridRow::cellView(int column) const {
    const Layout l = Layout::of(block_);
    if (column < 0 || static_cast<std::uint32_t>(column) >= l.cells) return {};
    const Piece p = l.piece(column);
    if (p.wide) return QStringView(static_cast<const char16_t*>(p.data), static_cast<qsizetype>(p.length));
    return QLatin1StringView(static_cast<const char*>(p.data), static_cast<qsizetype>(p.length));
}

int GridRow::cellViews(std::span<QAnyStringView> into) const {
    const Layout l = Layout::of(block_);
    const int n = static_cast<int>(std::min<std::size_t>(l.cells, into.size()));
    const char* text = reinterpret_cast<const char*>(l.text);
    std::uint32_t start = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint32_t end = l.end(i);
        const auto length = static_cast<qsizetype>(end - start);
        if (l.wideText)
            into[i] = QStringView(reinterpret_cast<const char16_t*>(text) + start, length);
        else
            into[i] = QLatin1StringView(text + start, length);
        start = end;
    }
    return n;
}

int GridRow::cellLength(int column) const {
    const Layout l = Layout::of(block_);
    if (column < 0 || static_cast<std::uint32_t>(column) >= l.cells) return 0;
    return static_cast<int>(l.end(column) - l.end(column - 1));
}

std::int64_t GridRow::textLength() const { return Layout::of(block_).totalUnits(); }

std::ptrdiff_t GridRow::setCell(int column, QStringView text) {
    if (column < 0) return 0;
    Layout l = Layout::of(block_);
    const auto col = static_cast<std::uint32_t>(column);
    if (col >= l.cells && text.isEmpty()) return 0;  // already reads empty
    if (!block_ || (!l.wideText && !fitsLatin1(text))) return rebuildCounted(column, text);
    // Writes past the last stored cell (an import filling a row field by field) append cells.
    const std::uint32_t added = col >= l.cells ? col + 1 - l.cells : 0;
    const std::size_t total = l.totalUnits();
    const std::uint32_t start = added ? static_cast<std::uint32_t>(total) : l.end(column - 1);
    const std::uint32_t oldEnd = added ? static_cast<std::uint32_t>(total) : l.end(column);
    const std::size_t oldLen = oldEnd - start;
    const auto newLen = static_cast<std::size_t>(text.size());
    const std::size_t newTotal = total - oldLen + newLen;
    if (newTotal > 0xffffffffu || l.cells + added > kCountMask) throw std::bad_alloc();
    if ((newTotal > kMaxNarrowOffset) != l.wideOffsets) return rebuildCounted(column, text);
    std::ptrdiff_t grown = 0;
    if (newLen != oldLen || added) {
        // Same form: move the cells after this one. A growing row gets some room to spare, so a
        // task lengthening every cell of a row does not reallocate it for each one.
        const std::size_t unit = l.unit();
        const std::size_t offsetBytes = l.wideOffsets ? 4 : 2;
        const std::size_t newBytes = l.bytes() + added * offsetBytes - oldLen * unit + newLen * unit;
        const std::size_t room = malloc_usable_size(block_);
        if (newBytes > room) {
            void* p = std::realloc(block_, newBytes + newBytes / 4);
            if (!p) throw std::bad_alloc();
            block_ = static_cast<unsigned char*>(p);
            l = Layout::of(block_);
            grown = grownFrom(room, block_);
        }
        if (added) {
            // The text moves up to make room for the new cells' ends; they start empty.
            std::memmove(l.text + added * offsetBytes, l.text, total * unit);
            const std::uint32_t header = (l.cells + added) | (l.wideText ? kWideText : 0) |
                                         (l.wideOffsets ? kWideOffsets : 0);
            std::memcpy(block_, &header, sizeof header);
            const std::uint32_t oldCells = l.cells;
            l = Layout::of(block_);
            for (std::uint32_t i = oldCells; i < l.cells; ++i) l.setEnd(static_cast<int>(i), oldEnd);
        }
        std::memmove(l.text + (start + newLen) * unit, l.text + oldEnd * unit, (total - oldEnd) * unit);
        l.shiftEnds(col, static_cast<std::int64_t>(newLen) - static_cast<std::int64_t>(oldLen));
        if (newLen < oldLen && room > 2 * newBytes + 64) {
            // Give back what a much shorter row no longer needs.
            if (void* p = std::realloc(block_, newBytes)) block_ = static_cast<unsigned char*>(p);
            l = Layout::of(block_);
            grown = grownFrom(room, block_);
        }
    }
    copyText(l.text + start * l.unit(), l.wideText, pieceOf(text));
    return grown;
}

std::ptrdiff_t GridRow::rebuildCounted(int column, QStringView text) {
    const auto before = static_cast<std::ptrdiff_t>(heapBytes());
    rebuild(column, text);
    return static_cast<std::ptrdiff_t>(heapBytes()) - before;
}

void GridRow::setCells(std::span<const int> columns, std::span<const QStringView> texts) {
    if (columns.empty()) return;
    const Layout l = Layout::of(block_);
    bool sameLengths = true;
    for (std::size_t k = 0; k < columns.size() && sameLengths; ++k)
        sameLengths = static_cast<std::uint32_t>(columns[k]) < l.cells &&
                      static_cast<qsizetype>(l.end(columns[k]) - l.end(columns[k] - 1)) == texts[k].size();
    if (columns.size() == 1 || sameLengths) {
        // Texts of the same lengths are copied where they stand, with no new block.
        for (std::size_t k = 0; k < columns.size(); ++k) setCell(columns[k], texts[k]);
        return;
    }
    std::ptrdiff_t grown = 0;
    if (shrinkBlock(block_, columns, [&](std::size_t k) { return pieceOf(texts[k]); }, grown)) return;
    *this = withCells(columns, texts);
}

GridRow GridRow::withCells(std::span<const int> columns, std::span<const QStringView> texts) const {
    return GridRow(withPieces(block_, columns, [&](std::size_t k) { return pieceOf(texts[k]); }));
}

std::size_t GridRow::appendWithCells(std::span<const int> columns, std::span<const QAnyStringView> texts,
                                     std::vector<unsigned char>& into) const {
    const KeptForms kept(texts);
    const std::span<const Piece> pieces = piecesWith(block_, columns, [&](std::size_t k) { return kept(k); });
    auto pieceAt = [&](std::size_t i) { return pieces[i]; };
    const Encoding e = measure(pieces.size(), pieceAt);
    // Wide text is written as 16-bit units: the block starts on a 4-byte boundary.
    const std::size_t at = (into.size() + 3) & ~std::size_t{3};
    into.resize(at + e.bytes);
    if (e.bytes > 0) fill(into.data() + at, e, pieceAt);
    return e.bytes;
}

std::ptrdiff_t GridRow::assign(std::span<const unsigned char> block) {
    const std::size_t room = block_ ? malloc_usable_size(block_) : 0;
    if (!block.empty() && block.size() <= room && room <= 2 * block.size() + 64) {
        std::memcpy(block_, block.data(), block.size());
        return 0;
    }
    const auto before = static_cast<std::ptrdiff_t>(heapBytes());
    unsigned char* fresh = nullptr;
    if (!block.empty()) {
        fresh = static_cast<unsigned char*>(allocate(block.size()));
        std::memcpy(fresh, block.data(), block.size());
    }
    std::free(block_);
    block_ = fresh;
    return static_cast<std::ptrdiff_t>(heapBytes()) - before;
}

GridRow GridRow::withCells(std::span<const int> columns, std::span<const QAnyStringView> texts) const {
    const KeptForms kept(texts);
    return GridRow(withPieces(block_, columns, [&](std::size_t k) { return kept(k); }));
}

void GridRow::rebuild(int column, QStringView text) {
    const std::size_t cells = std::max<std::size_t>(Layout::of(block_).cells, static_cast<std::size_t>(column) + 1);
    unsigned char* fresh = reencode(block_, cells, column, text);
    std::free(block_);
    block_ = fresh;
}

void GridRow::truncate(int cells) {
    if (cells < 0) cells = 0;
    if (static_cast<std::uint32_t>(cells) >= Layout::of(block_).cells) return;
    unsigned char* fresh = reencode(block_, static_cast<std::size_t>(cells), -1, {});
    std::free(block_);
    block_ = fresh;
}

std::size_t GridRow::heapBytes() const { return block_ ? malloc_usable_size(block_) + kMallocHeaderBytes : 0; }

} // namespace platform
