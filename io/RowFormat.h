#pragma once
// How a row becomes a line, once for every kind of output: cells Latin-1 or UTF-16 as the grid
// holds them, written to a sink that builds text (QString) or encoded bytes. A sink has
//   text(QLatin1StringView), text(QStringView)  a piece of a cell
//   mark(char c)                                 an ASCII character: a quote or the CR
//   delimiter()                                  the layout's delimiter
//   plainRun(cells, i, n, from, to)              may copy cells from i on that need neither
//                                                quotes nor encoding, each with its delimiter, and
//                                                returns the first it did not; the bytes from
//                                                `from` to `to` may be read.
#include "io/GridExport.h"

#include "platform/grid/GridStore.h"

#include <QLatin1StringView>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace io::format {

// Whether the Latin-1 text holds the character d, a CR or an LF: eight bytes at a time.
inline bool holdsBreakOr(QLatin1StringView cell, char16_t d) {
    const auto* p = reinterpret_cast<const unsigned char*>(cell.data());
    const qsizetype n = cell.size();
    if (d > 0xFF) d = u'\r';  // it cannot occur in Latin-1
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const std::uint64_t dd = kOnes * d, cr = kOnes * '\r', lf = kOnes * '\n';
    // Non-zero when some byte of x is zero.
    auto zeroByte = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t v;
        std::memcpy(&v, p + i, 8);
        if (zeroByte(v ^ dd) | zeroByte(v ^ cr) | zeroByte(v ^ lf)) return true;
    }
    for (; i < n; ++i)
        if (p[i] == d || p[i] == '\r' || p[i] == '\n') return true;
    return false;
}

bool holdsBreakOr(QStringView cell, char16_t d);

inline qsizetype findQuote(QStringView cell, qsizetype from) { return cell.indexOf(u'"', from); }
inline qsizetype findQuote(QLatin1StringView cell, qsizetype from) {
    const void* q = std::memchr(cell.data() + from, '"', static_cast<std::size_t>(cell.size() - from));
    return q ? static_cast<const char*>(q) - cell.data() : -1;
}

// A cell that would not read back as it is (see needsQuotes).
template <class View>
bool wouldNotReadBack(View cell, QStringView delimiter) {
    if (cell.front() == QChar(u'"')) return true;
    if (delimiter.size() == 1) return holdsBreakOr(cell, delimiter.front().unicode());
    if (cell.contains(u'\r') || cell.contains(u'\n') || cell.contains(delimiter)) return true;
    // "x~" before the delimiter "~~" would end the field one character early.
    QString joint = cell.right(delimiter.size() - 1).toString();
    joint += delimiter;
    return joint.indexOf(delimiter) != joint.size() - delimiter.size();
}

template <class View>
bool needsQuotes(View cell, QStringView delimiter) {
    // With a quote in the delimiter there is no quoting to fall back on.
    const bool quoteInDelimiter = delimiter.size() == 1 ? delimiter.front() == u'"' : delimiter.contains(u'"');
    return !cell.isEmpty() && wouldNotReadBack(cell, delimiter) && !quoteInDelimiter;
}

// The cell quoted, its inner quotes doubled.
template <class Sink, class View>
void quoted(Sink& out, View cell) {
    out.mark('"');
    for (qsizetype p = 0;;) {
        const qsizetype q = findQuote(cell, p);
        if (q < 0) {
            out.text(cell.sliced(p));
            break;
        }
        out.text(cell.sliced(p, q + 1 - p));
        out.mark('"');
        p = q + 1;
    }
    out.mark('"');
}

template <class Sink, class View>
void field(Sink& out, View cell, bool quote, QStringView delimiter) {
    if (quote && needsQuotes(cell, delimiter))
        quoted(out, cell);
    else
        out.text(cell);
}

// One cell's text where the grid holds it.
struct CellText {
    enum Kind : unsigned char { Latin1, Utf16, Utf8 };
    const void* data;
    qsizetype size;
    Kind kind;
};

template <class Sink>
void row(Sink& out, const platform::GridStore& grid, int r, const RowLayout& layout) {
    // A row's cells lie in one block, so the cells of a group tell how far a sink may read past a
    // cell's end.
    constexpr int kGroup = 64;
    CellText cells[kGroup];
    for (int c0 = layout.firstColumn; c0 < layout.columnEnd; c0 += kGroup) {
        const int n = std::min(kGroup, layout.columnEnd - c0);
        std::uintptr_t readFrom = UINTPTR_MAX, readTo = 0;
        for (int i = 0; i < n; ++i) {
            grid.CellView(r, c0 + i).visit([&](auto text) {
                using View = decltype(text);
                if constexpr (std::is_same_v<View, QLatin1StringView>) {
                    cells[i] = {text.data(), text.size(), CellText::Latin1};
                    readFrom = std::min(readFrom, reinterpret_cast<std::uintptr_t>(text.data()));
                    readTo = std::max(readTo, reinterpret_cast<std::uintptr_t>(text.data() + text.size()));
                } else {
                    cells[i] = {text.data(), text.size(),
                                std::is_same_v<View, QStringView> ? CellText::Utf16 : CellText::Utf8};
                }
            });
        }
        for (int i = out.plainRun(cells, 0, n, readFrom, readTo); i < n;
             i = out.plainRun(cells, i + 1, n, readFrom, readTo)) {
            const CellText& c = cells[i];
            if (c.kind == CellText::Latin1) {
                field(out, QLatin1StringView(static_cast<const char*>(c.data), c.size), layout.quote, layout.delimiter);
            } else if (c.kind == CellText::Utf16) {
                field(out, QStringView(static_cast<const char16_t*>(c.data), c.size), layout.quote, layout.delimiter);
            } else {
                const QString text = QString::fromUtf8(static_cast<const char*>(c.data), c.size);
                field(out, QStringView(text), layout.quote, layout.delimiter);
            }
            out.delimiter();
        }
    }
    out.mark('\r');
}

} // namespace io::format
