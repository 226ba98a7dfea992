/*
 * Builds bench texts of an exact length in UTF-16 units. benchTextNamed looks a --text name up in
 * a fixed table, and benchText picks one generator per kind. The word kinds repeat a word list
 * with a blank after each word, rows builds numbered tab-delimited lines, and ideographs sets each
 * unit directly; the repeating generators overshoot and are cut back to `chars` with left.
 */
#include "bench/BenchTexts.h"

#include <QStringList>

#include <utility>

namespace {

const std::pair<const char*, BenchText> kNames[] = {
    {"xs", BenchText::Xs},         {"words", BenchText::Words},           {"arabic", BenchText::Arabic},
    {"hebrew", BenchText::Hebrew}, {"ideographs", BenchText::Ideographs}, {"tabs", BenchText::Tabs},
};

// Words of a line, each followed by a blank, over and over until it is long enough.
QString wordsOf(const QStringList& words, int chars) {
    QString out;
    out.reserve(chars + 32);
    // The loop stops as soon as the length reaches `chars`, so at most one word too many is added;
    // e.g. {"word"} with 7 builds "word word " and left gives "word wo".
    for (qsizetype i = 0; out.size() < chars; ++i) out += words[i % words.size()] + u' ';
    return out.left(chars);
}

QString rows(int chars) {
    QString out;
    out.reserve(chars + 64);
    for (int row = 0; out.size() < chars; ++row) {
        // Row 5 gives cents "05" and the line "5\tname 5\t35.05\tcity 5\n".
        const QString cents = QStringLiteral("%1").arg(row % 100, 2, 10, QChar(u'0'));
        out += QStringLiteral("%1\tname %2\t%3.%4\tcity %5\n")
                   .arg(row).arg(row % 97).arg(row * 7).arg(cents).arg(row % 13);
    }
    return out.left(chars);
}

QString ideographs(int chars) {
    QString out(chars, Qt::Uninitialized);
    // The common ideographs, all in the first plane: one unit each.
    for (int i = 0; i < chars; ++i) out[i] = QChar(char16_t(0x4E00 + (i * 7919) % 0x5000));
    return out;
}

} // namespace

std::optional<BenchText> benchTextNamed(const QString& name) {
    for (const auto& [n, kind] : kNames)
        if (name == QLatin1String(n)) return kind;
    return std::nullopt;
}

QString benchText(BenchText kind, int chars) {
    switch (kind) {
    case BenchText::Xs:
        return QString(chars, u'x');
    case BenchText::Words:
        return wordsOf({QStringLiteral("word")}, chars);
    case BenchText::Arabic:
        return wordsOf({QStringLiteral("\u0643\u062A\u0627\u0628"), QStringLiteral("\u0645\u062F\u0631\u0633\u0629"),
                        QStringLiteral("\u0628\u064A\u062A"), QStringLiteral("\u0633\u0644\u0627\u0645")},
                       chars);
    case BenchText::Hebrew:
        return wordsOf({QStringLiteral("\u05E1\u05E4\u05E8"), QStringLiteral("\u05D1\u05D9\u05EA"),
                        QStringLiteral("\u05E9\u05DC\u05D5\u05DD"), QStringLiteral("\u05DE\u05D9\u05DC\u05D4")},
                       chars);
    case BenchText::Ideographs:
        return ideographs(chars);
    case BenchText::Tabs:
        return rows(chars);
    }
    // Reached only for a value outside the six enum kinds.
    return {};
}
