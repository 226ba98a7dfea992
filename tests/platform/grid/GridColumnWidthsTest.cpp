#include "platform/grid/GridColumnWidths.h"

#include <gtest/gtest.h>

using platform::ResolveColumnWidths;

TEST(GridColumnWidths, ResolvesPixelsPercentagesAndShares) {
    struct Case {
        const char* widths;
        int columns;
        int available;
        std::vector<int> expected;
    } cases[] = {
        {"50,*", 2, 600, {50, 550}},
        {"100", 1, 600, {100}},
        {"100,100,100", 3, 200, {100, 100, 100}},  // wider than the grid: it scrolls
        {"*", 3, 600, {200, 200, 200}},            // unlisted columns take a share each
        {"", 4, 400, {100, 100, 100, 100}},
        {"*,*,*", 3, 100, {33, 34, 33}},           // rounding keeps the total
        {"25%,*", 2, 400, {100, 300}},
        {"25%,*", 2, 318, {80, 238}},              // 79.5 rounds up: the share takes what is left
        {"2*,*", 2, 300, {200, 100}},
        {"100, 50 ,*", 3, 400, {100, 50, 250}},
        {"junk,*", 2, 300, {150, 150}},
        {"500,*", 2, 300, {500, 20}},              // nothing left: the minimum
        {"50,*,7", 2, 600, {50, 550}},             // entries past the columns are ignored
        {"0,*", 2, 100, {20, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveColumnWidths(QString::fromLatin1(c.widths), c.columns, c.available, 20), c.expected)
            << c.widths;
    EXPECT_TRUE(ResolveColumnWidths(QStringLiteral("50,*"), 0, 600, 20).empty());
}
