/*
 * Writes grid rows as delimited text lines. appendRow formats one row through format::row into a
 * QString, using a TextSink that appends text, marks and delimiters. writeRows first offers the
 * whole job to writeInChunks when parallel writing is asked for. Otherwise it loops over the rows
 * itself, appending each line to the writer's buffer and calling lineDone once per line. It yields
 * after every row, skipped ones included.
 */
#include "io/GridExport.h"
#include "io/RowFormat.h"

#include "platform/threads/CooperativeThread.h"
#include "platform/grid/GridStore.h"
#include "platform/text/TextCodec.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace io {

namespace format {

// True when the cell holds `d`, a CR or an LF. With SSE2, eight UTF-16 units are compared per step
// and the scalar loop takes the rest; for n = 19, two vector steps cover 0..15 and the loop checks
// 16..18.
bool holdsBreakOr(QStringView cell, char16_t d) {
    const char16_t* p = cell.utf16();
    const qsizetype n = cell.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i dv = _mm_set1_epi16(static_cast<short>(d));
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    for (; i + 8 <= n; i += 8) {
        // An unaligned load, since the view's data has no 16-byte alignment.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i hit =
            _mm_or_si128(_mm_cmpeq_epi16(v, dv), _mm_or_si128(_mm_cmpeq_epi16(v, cr), _mm_cmpeq_epi16(v, lf)));
        // A matching 16-bit lane sets two mask bits, so any match makes the mask nonzero.
        if (_mm_movemask_epi8(hit) != 0) return true;
    }
#endif
    for (; i < n; ++i)
        if (p[i] == d || p[i] == u'\r' || p[i] == u'\n') return true;
    return false;
}

} // namespace format

namespace {

// Rows as text, to be encoded whole.
struct TextSink {
    QString& out;
    QStringView delimiterText;

    void text(QLatin1StringView s) { out += s; }
    void text(QStringView s) { out += s; }
    void mark(char c) { out += QLatin1Char(c); }
    int plainRun(const format::CellText*, int i, int, std::uintptr_t, std::uintptr_t) { return i; }
    void delimiter() {
        // A one-character delimiter is appended as a single QChar.
        if (delimiterText.size() == 1)
            out += delimiterText.front();
        else
            out += delimiterText;
    }
};

} // namespace

bool needsQuotes(QStringView cell, QStringView delimiter) { return format::needsQuotes(cell, delimiter); }

void appendRow(QString& line, const platform::GridStore& grid, int r, const RowLayout& layout) {
    TextSink sink{line, layout.delimiter};
    format::row(sink, grid, r, layout);
}

void writeRows(const platform::GridStore& grid, const RowLayout& layout, const std::vector<bool>* onlyRows,
               platform::LineWriter& out, const WriteProgress& progress, const ExportOptions& options) {
    // When writeInChunks declines, it has written nothing, so the row-by-row writing below starts
    // from row 0.
    if (options.parallel && writeInChunks(grid, layout, onlyRows, out, progress, options)) return;
    const int rows = grid.ListCount();
    QString& line = out.buffer();
    // Stops at the first failed write; the remaining rows are not formatted.
    for (int r = 0; r < rows && !out.failed(); ++r) {
        // Rows past the end of `onlyRows` count as unset, so a short vector skips every later row.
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
