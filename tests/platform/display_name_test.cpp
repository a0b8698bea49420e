#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "platform/file_system.h"

namespace {
struct NameCase {
    std::string real;
    std::string shown;  // code page 437 bytes
};

// The name with every byte outside printable ASCII as \xNN, so that a
// hostile one cannot reach the terminal of whoever reads the results.
void PrintTo(const NameCase& c, std::ostream* out) {
    static const char Hex[] = "0123456789ABCDEF";
    *out << '"';
    for (unsigned char b : c.real) {
        if (b >= 0x20 && b < 0x7f) *out << static_cast<char>(b);
        else *out << "\\x" << Hex[b >> 4] << Hex[b & 15];
    }
    *out << '"';
}

// A case's name: its place and the letters and digits that begin the name.
std::string CaseName(const ::testing::TestParamInfo<NameCase>& info) {
    std::string name = std::to_string(info.index) + "_";
    for (unsigned char b : info.param.real.substr(0, 16))
        name += std::isalnum(b) && b < 0x80 ? static_cast<char>(b) : '_';
    return name;
}

class DisplayNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(DisplayNames, AreShownAsExpected) {
    EXPECT_EQ(DisplayName(GetParam().real), GetParam().shown) << ::testing::PrintToString(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    ShortNames, DisplayNames,
    ::testing::Values(NameCase{"README.TXT", "readme.txt"}, NameCase{"index.html", "index.html"},
                      NameCase{".bashrc", ".bashrc"}, NameCase{"Makefile", "makefile"},
                      NameCase{"abcdefgh.txt", "abcdefgh.txt"},  // exactly 12
                      NameCase{"a;rm -rf ~", "a;rm -rf ~"}, NameCase{"$(reboot)", "$(reboot)"},
                      NameCase{"it's \"q\"", "it's \"q\""}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    LongNames, DisplayNames,
    ::testing::Values(NameCase{"averylongname.markdown", "averylo~.mar"},
                      NameCase{"abcdefghi.txt", "abcdefg~.txt"},  // 13 is one too many
                      NameCase{"averylongnamewithoutdot", "averylongna~"},
                      NameCase{".bash_history_old", ".bash_histo~"}, NameCase{"a.verylongext", "a~.ver"},
                      NameCase{"archive.tar.gz.backup", "archive~.bac"},
                      NameCase{"report-2024.c", "report-20~.c"},
                      NameCase{"endsinadot1234.", "endsinadot1~"},
                      NameCase{std::string(251, 'x') + ".txt", "xxxxxxx~.txt"}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    HostBytes, DisplayNames,
    ::testing::Values(NameCase{"caf\xC3\xA9.txt", "caf\x82.txt"},  // é is 130
                      NameCase{"\xC3\x89"
                               "COLE.TXT",
                               "\x82"
                               "cole.txt"},                                // É lowered to é
                      NameCase{"\xE6\x97\xA5\xE6\x9C\xAC.txt", "??.txt"},  // no glyph
                      NameCase{"a\nb", "a?b"}, NameCase{"\x01\x1b[2J", "??[2j"},
                      NameCase{"del\x7f", "del?"}, NameCase{"\xFF\xFE.txt", "??.txt"},
                      NameCase{"cut\xC3", "cut?"},  // sequence cut short
                      NameCase{"\xC0\xAF", "??"},   // overlong '/'
                      // Ten é and ".txt" are 14 cells, though 24 bytes.
                      NameCase{"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                               "\xC3\xA9\xC3\xA9\xC3\xA9.txt",
                               "\x82\x82\x82\x82\x82\x82\x82~.txt"}),
    CaseName);

// Whatever the bytes, the name fills at most 12 cells and never holds a
// control byte that could move the terminal's cursor.
TEST(DisplayName, HostileNamesStaySafe) {
    const std::string names[] = {
        std::string(255, 'A'),    std::string(255, '\xFF'), "line\nbreak\rand\ttab.txt",
        "semi;colon$(cmd)`x`'\"", "\x1b]0;title\x07",       std::string(85, '\xE2') + "\x82\xAC",
    };
    for (const auto& name : names) {
        std::string shown = DisplayName(name);
        EXPECT_LE(shown.size(), 12u) << name;
        for (char c : shown) EXPECT_GE(static_cast<unsigned char>(c), 32) << name;
    }
}
}  // namespace
