#include "io/GridExport.h"

#include "platform/CooperativeThread.h"
#include "platform/GridStore.h"
#include "platform/TextCodec.h"

#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace io {

namespace {

// Whether the cell holds the character d, a CR or an LF.
bool holdsBreakOr(QStringView cell, char16_t d) {
    const char16_t* p = cell.utf16();
    const qsizetype n = cell.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i dv = _mm_set1_epi16(static_cast<short>(d));
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i hit =
            _mm_or_si128(_mm_cmpeq_epi16(v, dv), _mm_or_si128(_mm_cmpeq_epi16(v, cr), _mm_cmpeq_epi16(v, lf)));
        if (_mm_movemask_epi8(hit) != 0) return true;
    }
#endif
    for (; i < n; ++i)
        if (p[i] == d || p[i] == u'\r' || p[i] == u'\n') return true;
    return false;
}

bool wouldNotReadBack(QStringView cell, QStringView delimiter) {
    if (cell.front() == u'"') return true;
    if (delimiter.size() == 1) return holdsBreakOr(cell, delimiter.front().unicode());
    if (cell.contains(u'\r') || cell.contains(u'\n') || cell.contains(delimiter)) return true;
    // "x~" before the delimiter "~~" would end the field one character early.
    QString joint = cell.right(delimiter.size() - 1).toString();
    joint += delimiter;
    return joint.indexOf(delimiter) != joint.size() - delimiter.size();
}

} // namespace

bool needsQuotes(QStringView cell, QStringView delimiter) {
    // With a quote in the delimiter there is no quoting to fall back on.
    return !cell.isEmpty() && wouldNotReadBack(cell, delimiter) && !delimiter.contains(u'"');
}

void appendField(QString& out, QStringView cell, QStringView delimiter) {
    if (needsQuotes(cell, delimiter))
        appendQuoted(out, cell);
    else
        out += cell;
}

void appendQuoted(QString& out, QStringView cell) {
    out += u'"';
    for (qsizetype p = 0;;) {
        const qsizetype q = cell.indexOf(u'"', p);
        if (q < 0) {
            out += cell.mid(p);
            break;
        }
        out += cell.mid(p, q + 1 - p);
        out += u'"';
        p = q + 1;
    }
    out += u'"';
}

void appendRow(QString& line, const platform::GridStore& grid, int r, const RowLayout& layout) {
    const bool oneChar = layout.delimiter.size() == 1;
    const QChar delimiter = oneChar ? layout.delimiter.front() : QChar();
    for (int c = layout.firstColumn; c < layout.columnEnd; ++c) {
        // The cell goes straight into the line; in the rare case that it needs quotes it is
        // taken out again and written quoted.
        const qsizetype start = line.size();
        grid.CellView(r, c).visit([&line](auto text) {
            if constexpr (std::is_same_v<decltype(text), QUtf8StringView>)
                line += text.toString();
            else
                line += text;
        });
        if (layout.quote && line.size() > start) {
            const QStringView cell = QStringView(line).sliced(start);
            if (needsQuotes(cell, layout.delimiter)) {
                const QString copy = cell.toString();
                line.truncate(start);
                appendQuoted(line, copy);
            }
        }
        if (oneChar)
            line += delimiter;
        else
            line += layout.delimiter;
    }
    line += u'\r';
}

void writeRows(const platform::GridStore& grid, const RowLayout& layout, const std::vector<bool>* onlyRows,
               platform::LineWriter& out, const WriteProgress& progress, const ExportOptions& options) {
    if (options.parallel && writeInChunks(grid, layout, onlyRows, out, progress, options)) return;
    const int rows = grid.ListCount();
    QString& line = out.buffer();
    for (int r = 0; r < rows; ++r) {
        if (onlyRows && (r >= static_cast<int>(onlyRows->size()) || !(*onlyRows)[r])) {
            platform::yield();
            continue;
        }
        if (progress) progress(r);
        appendRow(line, grid, r, layout);
        out.lineDone();
        platform::yield();
    }
}

} // namespace io
