#include "tasks/remove/RemoveOps.h"

#include "app/StringUtils.h"

#include <algorithm>

namespace tasks::remove {

namespace {

const QString& punctuation() {
    static const QString set = QStringLiteral(".?!:;,");
    return set;
}

// The cell between its leading and trailing white space, as asked; the cell itself when nothing goes.
QString trimmed(const QString& cell, bool leading, bool trailing) {
    qsizetype begin = 0;
    qsizetype end = cell.size();
    if (leading)
        while (begin < end && cell[begin].isSpace()) ++begin;
    if (trailing)
        while (end > begin && cell[end - 1].isSpace()) --end;
    if (begin == 0 && end == cell.size()) return cell;
    return cell.sliced(begin, end - begin);
}

} // namespace

QString trimLeading(const QString& cell) { return trimmed(cell, true, false); }
QString trimTrailing(const QString& cell) { return trimmed(cell, false, true); }
QString trimBoth(const QString& cell) { return trimmed(cell, true, true); }

QString removeText(const QString& cell, const QString& text) {
    if (text.isEmpty() || !cell.contains(text)) return cell;
    return QString(cell).remove(text);
}

QString removeTextFromStart(const QString& cell, const QString& text) {
    if (text.isEmpty() || !cell.startsWith(text)) return cell;
    return cell.sliced(text.size());
}

QString removeTextFromEnd(const QString& cell, const QString& text) {
    if (text.isEmpty() || !cell.endsWith(text)) return cell;
    return cell.first(cell.size() - text.size());
}

QString removeTextBefore(const QString& cell, const QString& marker) {
    const qsizetype at = marker.isEmpty() ? -1 : cell.indexOf(marker);
    return at < 0 ? cell : cell.sliced(at);
}

QString removeTextAfter(const QString& cell, const QString& marker) {
    const qsizetype at = marker.isEmpty() ? -1 : cell.indexOf(marker);
    return at < 0 ? cell : cell.first(at + marker.size());
}

QString removePunctuationFromEnd(const QString& cell) {
    if (cell.isEmpty() || !punctuation().contains(cell.back())) return cell;
    return StringUtils::RTrim(cell, punctuation());
}

QString removeControlCharacters(const QString& cell) {
    // Most cells hold none: leave them without building a new text.
    const bool any = std::any_of(cell.cbegin(), cell.cend(), [](QChar c) { return c.unicode() < 32; });
    return any ? StringUtils::Remove(cell, StringUtils::ControlCharacters()) : cell;
}

} // namespace tasks::remove
