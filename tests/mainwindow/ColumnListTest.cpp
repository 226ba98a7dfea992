#include "mainwindow/ColumnList.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* text;
    int columnCount;
    std::vector<int> expected;
};

// A grid of 13 columns: column 0 the row number, data columns 1 to 12.
const Case kCases[] = {
    {"1", 13, {1}},
    {"11", 13, {11}},  // a number is read whole: not 1 as well
    {"1,3", 13, {1, 3}},
    {"3 5", 13, {3, 5}},
    {"3 5 ", 13, {3, 5}},
    {"  2\t4\n6\r\n8\r10 ,, 12", 13, {2, 4, 6, 8, 10, 12}},
    {"5 3 5 3", 13, {3, 5}},
    {"0", 13, {}},               // the row-number column is no data column
    {"13", 13, {}},              // beyond the last column
    {"12 13 0", 13, {12}},
    {"", 13, {}},
    {" ", 13, {}},
    {"abc", 13, {}},
    {"1a 2", 13, {2}},
    {"-1 +2 3.0 4", 13, {4}},
    {"007", 13, {7}},
    {"99999999999999999999 2", 13, {2}},  // no overflow on long digit runs
    {"1;3", 13, {}},                       // ';' is no separator
    {"1", 1, {}},                          // a grid without data columns
    {"1", 0, {}},
};

TEST(ColumnList, ParsesWholeNumbersNamingDataColumns) {
    for (const Case& c : kCases) {
        EXPECT_EQ(ColumnList::parse(QString::fromLatin1(c.text), c.columnCount), c.expected)
            << "text \"" << c.text << "\", columns " << c.columnCount;
    }
}

} // namespace
