// vellumax-bench textbox: every timed key runs on a box holding the whole text, whatever its kind,
// and each step's line says how many characters the box held.
#include "bench/BenchProcess.h"
#include "bench/BenchTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Every call runs the textbox command, with the given arguments after it.
BenchResult textbox(const QStringList& args) { return bench(QStringList{"textbox"} << args); }

// The order of the timed key-step lines that follow the first three lines of a textbox run.
const char* const kKeySteps[] = {
    "type_at_end",       "backspace_at_end",  "type_in_the_middle", "type_at_the_start",
    "delete_at_the_start", "ctrl_backspace_in_the_middle", "ctrl_right_in_the_middle", "down",
    "page_down",         "up",                "ctrl_end",           "ctrl_home",
    "shift_ctrl_end",    "type_over_everything",
};

// The characters each step's line says the box held, by step.
std::map<std::string, int> charsByStep(const BenchResult& r) {
    // A line without "chars" maps to -1. A step name that appears twice keeps its last value.
    std::map<std::string, int> chars;
    for (const QJsonObject& step : r.steps) chars[step["step"].toString().toStdString()] = step["chars"].toInt(-1);
    return chars;
}

} // namespace

TEST(TextBoxBench, EveryKeyStepRunsOnTheWholeTextOfEveryKind) {
    constexpr int kChars = 3000;
    // The keys may take a little before the text is put back: at least 20 characters.
    constexpr int kSlack = 20;
    for (const char* kind : {"xs", "words", "arabic", "hebrew", "ideographs", "tabs"}) {
        SCOPED_TRACE(kind);
        // Each run uses 3000 characters, and every kind is checked the same way.
        const BenchResult r = textbox({QString::number(kChars), "--text", kind});
        EXPECT_EQ(r.exitCode, 0) << r.errors.toStdString();
        // First come three lines that each report the whole text (set_text first), then one line
        // for each key step. With 3000 characters, each key step must report between 2980 and
        // 3040.
        ASSERT_EQ(r.steps.size(), 3u + std::size(kKeySteps)) << r.errors.toStdString();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(r.steps[i]["chars"].toInt(), kChars) << i;
        EXPECT_EQ(r.steps[0]["step"].toString(), "set_text");
        for (size_t i = 0; i < std::size(kKeySteps); ++i) {
            const QJsonObject& step = r.steps[3 + i];
            EXPECT_EQ(step["step"].toString(), kKeySteps[i]);
            const int chars = step["chars"].toInt();
            EXPECT_GE(chars, kChars - kSlack) << kKeySteps[i];
            EXPECT_LE(chars, kChars + 2 * 20) << kKeySteps[i];
        }
    }
}

TEST(TextBoxBench, WordsIsTheWordsText) {
    // The --words alias must give the same steps, with the same counts, as --text words.
    const BenchResult alias = textbox({"2000", "--words"});
    const BenchResult named = textbox({"2000", "--text", "words"});
    EXPECT_EQ(alias.exitCode, 0);
    EXPECT_EQ(charsByStep(alias).size(), 3u + std::size(kKeySteps));
    EXPECT_EQ(charsByStep(alias), charsByStep(named));
    // An unknown kind must fail with exit code 2, write no step lines, and print the usage on the
    // error output.
    const BenchResult unknown = textbox({"2000", "--text", "runes"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.steps.empty());
    EXPECT_TRUE(unknown.errors.startsWith("usage: vellumax-bench textbox")) << unknown.errors.toStdString();
}

TEST(TextBoxBench, EachKindOfTextIsWhatItSays) {
    // Small predicates: all() tests every character of a text; within() accepts one code range;
    // letterOrBlank() accepts that range or a space.
    const auto all = [](const QString& text, const std::function<bool(QChar)>& test) {
        return std::all_of(text.begin(), text.end(), test);
    };
    const auto within = [](char16_t from, char16_t to) {
        return [=](QChar c) { return c.unicode() >= from && c.unicode() <= to; };
    };
    const auto letterOrBlank = [](char16_t from, char16_t to) {
        return [=](QChar c) { return c == u' ' || (c.unicode() >= from && c.unicode() <= to); };
    };
    // What each kind must hold. Arabic and Hebrew texts must also contain more than 100 spaces, so
    // they are more than one long word. Tab rows must have three tabs in their second row, which
    // starts with its number "1".
    const std::pair<const char*, std::function<bool(const QString&)>> kinds[] = {
        {"xs", [&](const QString& t) { return t == QString(t.size(), u'x'); }},
        {"words", [&](const QString& t) { return t.startsWith(QStringLiteral("word word ")); }},
        {"arabic", [&](const QString& t) { return all(t, letterOrBlank(0x0600, 0x06FF)) && t.count(u' ') > 100; }},
        {"hebrew", [&](const QString& t) { return all(t, letterOrBlank(0x05D0, 0x05EA)) && t.count(u' ') > 100; }},
        {"ideographs", [&](const QString& t) { return all(t, within(0x4E00, 0x9FFF)); }},
        {"tabs", [&](const QString& t) {
             const QStringList rows = t.split(u'\n');
             return rows.size() > 20 && rows[1].count(u'\t') == 3 && rows[1].startsWith(QStringLiteral("1\t"));
         }},
    };
    for (const auto& [name, holds] : kinds) {
        SCOPED_TRACE(name);
        const std::optional<BenchText> kind = benchTextNamed(QString::fromLatin1(name));
        ASSERT_TRUE(kind.has_value());
        // The odd length 3001 checks that the generator hits the exact size asked for, not a whole
        // number of words or rows.
        const QString text = benchText(*kind, 3001);
        EXPECT_EQ(text.size(), 3001);
        EXPECT_TRUE(holds(text)) << text.left(40).toStdString();
    }
    // A kind name that does not exist gives no kind at all.
    EXPECT_FALSE(benchTextNamed(QStringLiteral("runes")).has_value());
}
