// Where a long line is cut for the layout: nowhere in a line that stays whole, after a blank where
// one is near, never inside a character, and no piece longer than allowed.
#include "platform/LinePieces.h"

#include <QList>
#include <QString>
#include <gtest/gtest.h>

namespace {

using platform::linePieceCuts;

QString repeat(QStringView part, qsizetype times) {
    QString s;
    for (qsizetype i = 0; i < times; ++i) s += part;
    return s;
}

TEST(LinePieces, CutsFallAfterABlankOrBetweenWholeCharacters) {
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const QString a2047 = QString(2047, u'a');
    struct Case {
        const char* name;
        QString line;
        QList<qsizetype> cuts;
    };
    const Case cases[] = {
        {"empty", QString(), {}},
        {"as long as a whole line may be", QString(4096, u'x'), {}},
        {"one longer, without a blank", QString(4097, u'x'), {2048, 4096}},
        {"a million without a blank", QString(1'000'000, u'x'), [] {
             QList<qsizetype> c;
             for (qsizetype at = 2048; at < 1'000'000; at += 2048) c.append(at);
             return c;
         }()},
        // "word " ends at 2045: the cut comes after that blank, not at 2048.
        {"words", repeat(u"word ", 1000), {2045, 4090}},
        // A blank in the first half of a piece would make it too short: the cut stays at 2048.
        {"a blank too early", QString(100, u'x') + u' ' + QString(4000, u'x'), {2048, 4096}},
        {"a surrogate pair across the limit", a2047 + smile + QString(3000, u'b'), {2047, 4095}},
        {"a combining mark at the limit", a2047 + u'e' + QChar(0x0301) + QString(3000, u'b'), {2047, 4095}},
        {"a joined emoji at the limit",
         QString(2046, u'a') + smile + QChar(0x200D) + smile + QString(3000, u'b'), {2046, 4094}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(linePieceCuts(c.line), c.cuts);
    }
}

TEST(LinePieces, EveryPieceFitsAndNoCharacterIsSplit) {
    // Mixed text: letters, blanks now and then, pairs and marks anywhere.
    QString line;
    quint32 seed = 7;
    for (int i = 0; i < 60'000; ++i) {
        seed = seed * 1103515245u + 12345u;
        switch ((seed >> 16) % 11) {
        case 0: line += QString::fromUcs4(U"\U0001F600"); break;
        case 1: line += QChar(0x0301); break;
        case 2: line += (seed >> 8) % 50 == 0 ? u' ' : u'q'; break;
        default: line += QChar(u'a' + (seed >> 20) % 26);
        }
    }
    const QList<qsizetype> cuts = linePieceCuts(line);
    ASSERT_FALSE(cuts.isEmpty());
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
        EXPECT_GT(cut, from);
        EXPECT_LE(cut - from, platform::kLinePieceLength);
        EXPECT_FALSE(line[cut].isLowSurrogate()) << cut;
        from = cut;
    }
    EXPECT_LE(line.size() - from, platform::kLinePieceLength);
}

} // namespace
