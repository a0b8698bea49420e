/*
 * Checks how plix turns its command line into settings, without running the program. Text or an
 * argument array becomes a CommandLine, from which TakeNames fills in the source and target and
 * ApplySwitches the rest; HasSwitch asks about one letter directly. The later tests cover the
 * number read from a typed margin and the page length that follows from the settings. Tables of
 * inputs and results pin down the edge cases.
 */
#include <gtest/gtest.h>

#include "formatter/plix_settings.h"

namespace {

// Both steps read the same CommandLine and fill one fresh settings object, so fields that no word
// touches show their defaults.
PlixSettings Parse(std::string_view typed) {
    PlixSettings settings;
    const CommandLine line = MakeCommandLine(typed);
    TakeNames(line, settings);
    ApplySwitches(line, settings);
    return settings;
}

TEST(PlixCommandLine, JoinsArgumentsAndDropsLeadingBlanks) {
    const char* argv[] = {"plix", "a.txt", "b.txt", "/t", "Big", "news"};
    // The count includes the program name, which must not appear in the joined text.
    const CommandLine line = MakeCommandLine(6, argv);
    EXPECT_EQ(line.Typed, "a.txt b.txt /t Big news");
    EXPECT_EQ(line.Upper, "A.TXT B.TXT /T BIG NEWS");
    EXPECT_EQ(MakeCommandLine("   x /d").Typed, "x /d");
    EXPECT_EQ(MakeCommandLine("    ").Typed, "");
}

TEST(PlixCommandLine, SwitchesCountAnywhereAfterTheNamesInEitherCase) {
    // Once the two names are taken, a slash and letter count even inside a word, so "x/h" gives H.
    // Letters without a slash, as in "N D" below, do not.
    const CommandLine line = MakeCommandLine("a.txt out.txt /d/n x/h");
    EXPECT_TRUE(HasSwitch(line, 'H'));
    EXPECT_TRUE(HasSwitch(line, 'D'));
    EXPECT_TRUE(HasSwitch(line, 'N'));
    EXPECT_FALSE(HasSwitch(line, 'P'));
    EXPECT_FALSE(HasSwitch(MakeCommandLine("a.txt b.txt N D"), 'N'));
}

TEST(PlixCommandLine, PathsInTheNamesHoldNoSwitches) {
    const char* argv[] = {"plix", "/tmp/notes/a.txt", "/home/ann/Doc.txt", "/d"};
    const CommandLine line = MakeCommandLine(4, argv);
    // Each of these letters follows a slash in one of the two paths: /tmp, /notes, /home and /ann.
    for (const char letter : {'T', 'N', 'H', 'A'}) {
        EXPECT_FALSE(HasSwitch(line, letter)) << letter;
    }
    EXPECT_TRUE(HasSwitch(line, 'D'));
    PlixSettings settings;
    TakeNames(line, settings);
    ApplySwitches(line, settings);
    EXPECT_EQ(settings.SourceName, "/tmp/notes/a.txt");
    EXPECT_EQ(settings.TargetName, "/home/ann/Doc.txt");
    EXPECT_FALSE(settings.TitleOn);
}

TEST(PlixCommandLine, NamesWrittenAsSwitchesAreSwitches) {
    // A word is a switch word only if it consists wholly of a slash and a known letter, repeated.
    // "/ZZ" fails that, and in "/X/N" the unknown X makes the whole word a name, so its N does not
    // count.
    const struct {
        const char* typed;
        char letter;
        bool present;
    } cases[] = {
        {"/Z", 'Z', true},
        {"/h", 'H', true},
        {"a.txt /D/n", 'N', true},
        {"/tmp/x b", 'T', false},
        {"a /t", 'T', true},
        {"/ZZ", 'Z', false},
        {"x.txt /p.txt", 'P', false},
        {"a b /Z", 'Z', true},
        {"a /X/N", 'N', false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HasSwitch(MakeCommandLine(c.typed), c.letter), c.present) << c.typed;
    }
}

// A word written as switches is no name and ends the names; any other word,
// slashes and all, is a name.
TEST(PlixCommandLine, NamesAreTheFirstTwoWordsBeforeAnySwitch) {
    // A switch word closes the list of names for good: in "a.txt /d/N b.txt" the last word does
    // not become the target. A trailing slash, as in "/Z/", spoils the switch form and leaves a
    // name.
    const struct {
        const char* typed;
        const char* source;
        const char* target;
    } cases[] = {
        {"  \tone.txt   two.txt /N", "one.txt", "two.txt"},
        {"/Z", "", ""},
        {"a.txt /Z", "a.txt", ""},
        {"a.txt /p", "a.txt", ""},
        {"a.txt /d/N b.txt", "a.txt", ""},
        {"/H a.txt b.txt", "", ""},
        {"a.txt /tmp/out.txt /Z", "a.txt", "/tmp/out.txt"},
        {"a.txt /X", "a.txt", "/X"},
        {"a.txt /ZZ", "a.txt", "/ZZ"},
        {"a.txt /Z/", "a.txt", "/Z/"},
        {"a.txt /", "a.txt", "/"},
    };
    for (const auto& c : cases) {
        const PlixSettings settings = Parse(c.typed);
        EXPECT_EQ(settings.SourceName, c.source) << c.typed;
        EXPECT_EQ(settings.TargetName, c.target) << c.typed;
    }
    const char* argv[] = {"plix", "a.txt", "/D/z", "/N"};
    PlixSettings settings;
    TakeNames(MakeCommandLine(4, argv), settings);
    EXPECT_EQ(settings.SourceName, "a.txt");
    EXPECT_EQ(settings.TargetName, "");
}

TEST(PlixCommandLine, ShellWordsKeepBlanksInNames) {
    // Joined with blanks, these words would read as the names "my" and "notes.txt", so the bounds
    // of the original arguments have to survive.
    const char* argv[] = {"plix", "my notes.txt", "out put.txt", "/N"};
    PlixSettings settings;
    TakeNames(MakeCommandLine(4, argv), settings);
    EXPECT_EQ(settings.SourceName, "my notes.txt");
    EXPECT_EQ(settings.TargetName, "out put.txt");
}

TEST(PlixCommandLine, TitleIsTheRestAsTyped) {
    // The title keeps the blank that follows /T. Numbering is on unless /N turns it off, which is
    // why Numbered holds here.
    PlixSettings settings = Parse("a.txt b.txt /D /T Quarterly Report");
    EXPECT_TRUE(settings.TitleOn);
    EXPECT_EQ(settings.PageTitle, " Quarterly Report");
    EXPECT_TRUE(settings.DoubleSpaced);
    EXPECT_TRUE(settings.Numbered);

    // The title swallows "/N" as text, yet the switch still takes effect and turns numbering off.
    settings = Parse("a.txt b.txt /t Notes /N");
    EXPECT_EQ(settings.PageTitle, " Notes /N");
    EXPECT_FALSE(settings.Numbered);

    settings = Parse("a.txt b.txt /T");
    EXPECT_TRUE(settings.TitleOn);
    EXPECT_EQ(settings.PageTitle, "");

    settings = Parse("a.txt b.txt");
    EXPECT_FALSE(settings.TitleOn);
    EXPECT_FALSE(settings.DoubleSpaced);
}

TEST(PlixRightMargin, TypedTextGivesTheNumber) {
    // Digits are gathered across blanks until another character ends the number, so " 1 2 " gives
    // 12 and "1-2" gives 1. One leading minus is accepted but no plus, and text without a number
    // gives 0. Values beyond the signed 16-bit range stop at its ends, as 99999 does at 32767.
    const struct {
        const char* typed;
        int margin;
    } cases[] = {
        {"12", 12},   {" 1 2 ", 12},    {"-5", -5},         {" - 3", -3}, {"abc", 0},
        {"", 0},      {"7x9", 7},       {"0", 0},           {"--4", 0},   {"+4", 0},
        {"\t20", 20}, {"99999", 32767}, {"-99999", -32768}, {"1-2", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseRightMargin(c.typed), c.margin) << '"' << c.typed << '"';
    }
}

TEST(PlixPageGeometry, LinesPerPageForEveryCombination) {
    // Single spaced, a title costs 5 lines and numbering 3: 56 falls to 51, 53 or 48. The doubled
    // rows are not plain halves, since 48 becomes 25 and not 24.
    const struct {
        bool doubled, title, numbered;
        int lines;
    } rows[] = {
        {false, false, true, 53}, {false, true, true, 48}, {false, false, false, 56},
        {false, true, false, 51}, {true, false, true, 27}, {true, true, true, 25},
        {true, false, false, 28}, {true, true, false, 26},
    };
    for (const auto& row : rows) {
        PlixSettings settings;
        settings.DoubleSpaced = row.doubled;
        settings.TitleOn = row.title;
        settings.Numbered = row.numbered;
        EXPECT_EQ(LinesPerPage(settings), row.lines) << row.doubled << row.title << row.numbered;
    }
}

}  // namespace
