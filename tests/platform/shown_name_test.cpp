#include <gtest/gtest.h>

#include <string>

#include "platform/file_system.h"
#include "platform/shown_text.h"

namespace {
struct ShownCase {
    std::string real;
    std::string shown;
};

class ShownNames : public testing::TestWithParam<ShownCase> {};

TEST_P(ShownNames, AreInTheirOwnScriptAndFitTwelveColumns) {
    const ShownCase& c = GetParam();
    EXPECT_EQ(ShownName(c.real), c.shown) << c.real;
    EXPECT_LE(Shown::Width(ShownName(c.real)), 12) << c.real;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShownNames,
    testing::Values(
        ShownCase{"README.TXT", "readme.txt"}, ShownCase{"abcdefgh.txt", "abcdefgh.txt"},
        // Letters of every script in lower case.
        ShownCase{"Привет.txt", "привет.txt"}, ShownCase{"Ελληνικά.txt", "ελληνικά.txt"},
        ShownCase{"\xC3\x89"
                  "COLE.TXT",
                  "\xC3\xA9"
                  "cole.txt"},
        ShownCase{"日本語.txt", "日本語.txt"}, ShownCase{"\U0001F600.txt", "\U0001F600.txt"},
        ShownCase{"Cafe\u0301.txt", "cafe\u0301.txt"},
        // Too long: the extension and the end of the stem stay.
        ShownCase{"report-2024-01.txt", "re~24-01.txt"}, ShownCase{"report-2024-02.txt", "re~24-02.txt"},
        ShownCase{"abcdefghi.txt", "ab~efghi.txt"}, ShownCase{"averylongnamewithoutdot", "ave~thoutdot"},
        ShownCase{".bash_history_old", ".ba~tory_old"}, ShownCase{"index-page.html", "in~page.html"},
        ShownCase{"a.verylongext", "a~.very"}, ShownCase{"endsinadot1234.", "end~dot1234."},
        // Never through a double-width character: 日本語のファイル名 is 18 columns.
        ShownCase{"日本語のファイル名.txt", "日~ル名.txt"},
        ShownCase{"日本語のファイル名", "日~ァイル名"},
        ShownCase{"\U0001F600\U0001F601\U0001F602\U0001F603\U0001F604\U0001F605\U0001F606.png",
                  "\U0001F600~\U0001F605\U0001F606.png"},
        // Bytes that are no UTF-8 are code page 437 glyphs; controls are '?'.
        ShownCase{"caf\xE9.TXT", "caf\u0398.txt"}, ShownCase{"a\nb\x1b[2J", "a?b?[2j"}),
    [](const testing::TestParamInfo<ShownCase>& info) { return std::to_string(info.index); });

TEST(ShownName, AsOnDiskKeepsTheCase) {
    EXPECT_EQ(ShownName("Readme.txt", true), "Readme.txt");
    EXPECT_EQ(ShownName("Привет.txt", true), "Привет.txt");
    EXPECT_EQ(ShownName("Report-2024-01.TXT", true), "Re~24-01.TXT");
}

// The start and the end of a cut stem take double-width characters whole;
// the end takes what the start left.
TEST(ShownName, ACutNeverSplitsADoubleWidthCharacter) {
    EXPECT_EQ(ShownName("abcdefghijk日.txt"), "ab~ijk日.txt");
    EXPECT_EQ(ShownName("abcd日本語xyz"), "abc~本語xyz");
    EXPECT_EQ(ShownName("abcde日本語x"), "abcde日本語x");  // 12 columns: whole
}
}  // namespace
