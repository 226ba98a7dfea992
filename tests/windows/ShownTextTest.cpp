// Host text cut to a few lines and characters for a dialog.
#include "windows/ShownText.h"

#include "support/PrintQString.h"

#include <gtest/gtest.h>

TEST(ShownText, CutsToLinesAndCharactersWithAnEllipsis) {
    const QString e = QString(QChar(0x2026));
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units
    struct Case {
        QString text;
        int lines, chars;
        QString shown;
    } cases[] = {
        {"", 3, 10, ""},
        {"one\ntwo\nthree", 3, 20, "one\ntwo\nthree"},
        {"one\ntwo\nthree\n \n", 3, 20, "one\ntwo\nthree"},  // nothing but blanks left out
        {"one\ntwo\nthree\nfour", 3, 20, "one\ntwo\nthree" + e},
        {"one\r\ntwo\rthree", 3, 20, "one\ntwo\nthree"},
        {"one\r\ntwo\r\nthree\r\nfour", 2, 20, "one\ntwo" + e},
        {"0123456789", 1, 10, "0123456789"},
        {"0123456789A", 1, 10, "0123456789" + e},
        {"01234 6789A", 1, 6, "01234" + e},  // blanks before the ellipsis go
        {"0123" + face + "x", 1, 5, "0123" + e},  // a character is never split
        {"0123" + face + "x", 1, 6, "0123" + face + e},
        {QString("Name ").repeated(180000), 1, 100, QString("Name ").repeated(19) + "Name" + e},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownText::fBounded(c.text, c.lines, c.chars), c.shown) << c.text.left(40).toStdString();
}
