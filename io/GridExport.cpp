#include "io/GridExport.h"

#include "platform/CooperativeThread.h"
#include "platform/GridStore.h"
#include "platform/TextCodec.h"

namespace io {

bool needsQuotes(QStringView cell, QStringView delimiter) {
    if (cell.isEmpty()) return false;
    // With a quote in the delimiter there is no quoting to fall back on.
    if (delimiter.contains(u'"')) return false;
    if (cell.front() == u'"') return true;
    if (delimiter.size() == 1) {
        const char16_t d = delimiter.front().unicode();
        for (const QChar ch : cell) {
            const char16_t c = ch.unicode();
            if (c == d || c == u'\r' || c == u'\n') return true;
        }
        return false;
    }
    if (cell.contains(u'\r') || cell.contains(u'\n') || cell.contains(delimiter)) return true;
    // "x~" before the delimiter "~~" would end the field one character early.
    QString joint = cell.right(delimiter.size() - 1).toString();
    joint += delimiter;
    return joint.indexOf(delimiter) != joint.size() - delimiter.size();
}

void appendField(QString& out, QStringView cell, QStringView delimiter) {
    if (!needsQuotes(cell, delimiter)) {
        out += cell;
        return;
    }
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

void writeRows(const platform::GridStore& grid, const RowLayout& layout, const std::vector<bool>* onlyRows,
               platform::LineWriter& out, const WriteProgress& progress) {
    const int rows = grid.ListCount();
    QString& line = out.buffer();
    for (int r = 0; r < rows; ++r) {
        if (onlyRows && (r >= static_cast<int>(onlyRows->size()) || !(*onlyRows)[r])) {
            platform::yield();
            continue;
        }
        if (progress) progress(r);
        for (int c = layout.firstColumn; c < layout.columnEnd; ++c) {
            const QString cell = grid.Cell(r, c);
            if (layout.quote)
                appendField(line, cell, layout.delimiter);
            else
                line += cell;
            line += layout.delimiter;
            platform::yield();
        }
        line += u'\r';
        out.lineDone();
        platform::yield();
    }
}

} // namespace io
