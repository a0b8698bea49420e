#include <gtest/gtest.h>

#include "platform/file_system.h"

namespace {
struct NameCase {
    std::string real;
    std::string shown;  // code page 437 bytes
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << '"' << c.real << '"'; }

class DisplayNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(DisplayNames, AreShownAsExpected) {
    EXPECT_EQ(DisplayName(GetParam().real), GetParam().shown) << GetParam().real;
}

INSTANTIATE_TEST_SUITE_P(
    ShortNames, DisplayNames,
    ::testing::Values(NameCase{"README.TXT", "readme.txt"}, NameCase{"index.html", "index.html"},
                      NameCase{".bashrc", ".bashrc"}, NameCase{"Makefile", "makefile"},
                      NameCase{"abcdefgh.txt", "abcdefgh.txt"},  // exactly 12
                      NameCase{"a;rm -rf ~", "a;rm -rf ~"}, NameCase{"$(reboot)", "$(reboot)"},
                      NameCase{"it's \"q\"", "it's \"q\""}));

INSTANTIATE_TEST_SUITE_P(
    LongNames, DisplayNames,
    ::testing::Values(NameCase{"averylongname.markdown", "averylo~.mar"},
                      NameCase{"abcdefghi.txt", "abcdefg~.txt"},  // 13 is one too many
                      NameCase{"averylongnamewithoutdot", "averylongna~"},
                      NameCase{".bash_history_old", ".bash_histo~"},
                      NameCase{"a.verylongext", "a~.ver"},
                      NameCase{"archive.tar.gz.backup", "archive~.bac"},
                      NameCase{"report-2024.c", "report-20~.c"},
                      NameCase{"endsinadot1234.", "endsinadot1~"},
                      NameCase{std::string(251, 'x') + ".txt", "xxxxxxx~.txt"}));

INSTANTIATE_TEST_SUITE_P(
    HostBytes, DisplayNames,
    ::testing::Values(NameCase{"caf\xC3\xA9.txt", "caf\x82.txt"},         // é is 130
                      NameCase{"\xC3\x89" "COLE.TXT", "\x82" "cole.txt"},  // É lowered to é
                      NameCase{"\xE6\x97\xA5\xE6\x9C\xAC.txt", "??.txt"},  // no glyph
                      NameCase{"a\nb", "a?b"}, NameCase{"\x01\x1b[2J", "??[2j"},
                      NameCase{"del\x7f", "del?"}, NameCase{"\xFF\xFE.txt", "??.txt"},
                      NameCase{"cut\xC3", "cut?"},                         // sequence cut short
                      NameCase{"\xC0\xAF", "??"},                          // overlong '/'
                      // Ten é and ".txt" are 14 cells, though 24 bytes.
                      NameCase{"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                               "\xC3\xA9\xC3\xA9\xC3\xA9.txt",
                               "\x82\x82\x82\x82\x82\x82\x82~.txt"}));

// Whatever the bytes, the name fills at most 12 cells and never holds a
// control byte that could move the terminal's cursor.
TEST(DisplayName, HostileNamesStaySafe) {
    const std::string names[] = {
        std::string(255, 'A'), std::string(255, '\xFF'), "line\nbreak\rand\ttab.txt",
        "semi;colon$(cmd)`x`'\"", "\x1b]0;title\x07", std::string(85, '\xE2') + "\x82\xAC",
    };
    for (const auto& name : names) {
        std::string shown = DisplayName(name);
        EXPECT_LE(shown.size(), 12u) << name;
        for (char c : shown) EXPECT_GE(static_cast<unsigned char>(c), 32) << name;
    }
}
}  // namespace
