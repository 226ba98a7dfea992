/*
 * Copies text character by character up to the line and character limits, turning "\r\n" and a
 * lone "\r" into "\n". An ellipsis is added only when something other than blanks was cut off.
 */
#include "windows/ShownText.h"

#include <algorithm>

namespace ShownText {

QString fBounded(const QString& text, int maxLines, int maxChars) {
    QString shown;
    int lines = 1;
    qsizetype i = 0;
    for (; i < text.size() && shown.size() < maxChars; ++i) {
        QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            // For "\r\n" the "\r" is skipped, so the pair counts as one line end.
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) continue;
            c = QLatin1Char('\n');
        }
        // With maxLines 1 the first line end stops the copy, so a name keeps only its first line.
        if (c == QLatin1Char('\n') && lines++ == maxLines) break;
        shown += c;
    }
    // When only blanks remain after the cut, the text is returned as copied, with no ellipsis.
    if (std::all_of(text.begin() + i, text.end(), [](QChar c) { return c.isSpace(); })) return shown;
    // A pair of surrogates stays whole.
    if (!shown.isEmpty() && shown.back().isHighSurrogate()) shown.chop(1);
    while (!shown.isEmpty() && shown.back().isSpace()) shown.chop(1);
    return shown + QChar(0x2026);
}

} // namespace ShownText
