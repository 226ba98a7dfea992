// Version texts compared number by number.
#include "windows/VersionNumbers.h"

#include <gtest/gtest.h>

// Each pair is parsed and then compared, and only the sign of the result is checked. "1.9.0"
// against "1.10.0" must come out below 0 because 9 < 10 as numbers, not as text, and the largest
// 64-bit value still parses.
TEST(VersionNumbers, ComparesNumberByNumber) {
    struct Case {
        const char* a;
        const char* b;
        int expected;  // sign of the comparison
    } cases[] = {
        {"1.9.0", "1.10.0", -1},  {"1.10.0", "1.9.0", 1},    {"2.0.0", "1.9.9", 1},  {"1.10.0", "1.10.0", 0},
        {"1.2.3.1", "1.2.3", 1},  {"1.2", "1.2.0", 0},       {"01.002.3", "1.2.3", 0},
        {" 1.10.1\n", "1.10.0", 1}, {"18446744073709551615", "18446744073709551614", 1},
    };
    for (const Case& c : cases) {
        const auto a = VersionNumbers::fParse(c.a);
        const auto b = VersionNumbers::fParse(c.b);
        ASSERT_TRUE(a && b) << c.a << " " << c.b;
        const int r = VersionNumbers::fCompare(*a, *b);
        // (r > 0) - (r < 0) folds any result to -1, 0 or 1 before it is matched against the
        // expected sign.
        EXPECT_EQ((r > 0) - (r < 0), c.expected) << c.a << " vs " << c.b;
    }
}

// Each of these must give nothing: empty parts, signs, letters, inner blanks, full-width digits,
// and one past the 64-bit maximum.
TEST(VersionNumbers, TextThatIsNotAVersionGivesNothing) {
    for (const char* text : {"", " ", "1..2", "2.0-beta", "v2", "1.2.", "+1.0", "-1.0", "1 .2", "１.2",
                             "18446744073709551616"})
        EXPECT_FALSE(VersionNumbers::fParse(text).has_value()) << '"' << text << '"';
}
