#include "app/StringUtils.h"

namespace StringUtils {

QString TitleCase(const QString& text) {
    QString out = text;
    bool startOfWord = true;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        if (c.isLetter()) {
            out[i] = startOfWord ? c.toUpper() : c.toLower();
            startOfWord = false;
        } else {
            startOfWord = !(c.isDigit() || c == QLatin1Char('\'') || c.isLowSurrogate() || c.isHighSurrogate());
        }
    }
    return out;
}

} // namespace StringUtils
