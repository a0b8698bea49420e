// Formatted targets compared byte for byte with the files in golden/. With
// PLIX_UPDATE_GOLDEN=1 in the environment the files are written instead.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "plix_harness.h"

namespace plix_test {
namespace {

// The name does double duty: it picks the file golden/<name>.txt and becomes the test's name, so
// it has to be unique and made of letters, digits and underscores.
struct GoldenCase {
    const char* name;
    std::string source;
    std::vector<std::string> switches;
    std::string margin;  // typed at the prompt when /R is among the switches
};

std::string WithTabs() {
    return "\tstarts with a tab\nmiddle\ttab and\ttwo\n\t\t\tthree in front\nno tab\n";
}

// A new case needs its golden file written first, or the comparison fails. The mix of "/n" with
// "/N" and of "/D/N" with separate switches is deliberate variety to keep: it covers small letters
// and joined switches. Margin answers end in a line feed, which the keyboard takes as Enter.
std::vector<GoldenCase> Cases() {
    return {
        {"single_numbered_52", NumberedLines(52), {}, ""},
        {"single_numbered_53", NumberedLines(53), {}, ""},
        {"single_title_numbered", NumberedLines(48), {"/T", "Annual", "Report"}, ""},
        {"single_plain", NumberedLines(56), {"/N"}, ""},
        {"single_title_plain", NumberedLines(51), {"/n", "/t", "Notes"}, ""},
        {"double_numbered", NumberedLines(27), {"/D"}, ""},
        {"double_title_numbered", NumberedLines(25), {"/D", "/T", "Quarterly", "Report"}, ""},
        {"double_plain", NumberedLines(28), {"/D/N"}, ""},
        {"double_title_plain", NumberedLines(26), {"/N", "/D", "/T", "Minutes"}, ""},
        {"margin_0", NumberedLines(3), {"/R"}, "0\n"},
        {"margin_1", NumberedLines(3), {"/R"}, "1\n"},
        {"margin_negative", NumberedLines(3), {"/R"}, "-4\n"},
        {"margin_20", NumberedLines(3), {"/R"}, "20\n"},
        {"tabs", WithTabs(), {}, ""},
        {"empty_source", "", {}, ""},
        {"long_title_page_10", NumberedLines(470), {"/T", std::string(85, 'T')}, ""},
    };
}

class PlixGolden : public testing::TestWithParam<GoldenCase> {};

// Runs plix on the case in a fresh directory and returns the target. The file names are relative
// because plix runs inside that directory.
std::string Formatted(const GoldenCase& c) {
    TempDir dir;
    dir.Write("source.txt", c.source);
    std::vector<std::string> args = {"source.txt", "target.txt"};
    args.insert(args.end(), c.switches.begin(), c.switches.end());
    const RunResult run = RunPlix(dir.Path(), args, c.margin);
    // An ASSERT cannot be used in a function that returns a value, so after a bad exit status the
    // target is still read and compared.
    EXPECT_EQ(run.Status, 0);
    return dir.Read("target.txt");
}

TEST_P(PlixGolden, TargetMatchesByteForByte) {
    const GoldenCase& c = GetParam();
    const std::string golden = std::string(PLIX_GOLDEN_DIR) + "/" + c.name + ".txt";
    const std::string got = Formatted(c);
    // Only the presence of the variable counts: an empty value or 0 also writes the files.
    if (std::getenv("PLIX_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(golden, std::ios::binary) << got;
        // The skip also leaves the test, so the text just written is not compared with itself.
        GTEST_SKIP() << "wrote " << golden;
    }
    const std::string expected = TempDir::ReadFile(golden);
    // Even an empty source gives a page, so no valid golden text is empty.
    ASSERT_FALSE(expected.empty()) << "missing " << golden;
    // Comparing inside EXPECT_TRUE keeps whole pages of text out of the failure message.
    EXPECT_TRUE(got == expected) << c.name << ": target differs from " << golden;
}

INSTANTIATE_TEST_SUITE_P(Pages, PlixGolden, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<GoldenCase>& info) {
                             return std::string(info.param.name);
                         });

// Line ends of the source do not matter: CR LF and LF give the same pages.
TEST(PlixGoldenSource, CarriageReturnLineFeedSourceGivesTheSamePages) {
    std::string crlf;
    for (const char c : NumberedLines(53)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const GoldenCase c{"crlf", crlf, {}, ""};
    // The golden file is only read here; the single_numbered_53 case is the one that writes it.
    EXPECT_EQ(Formatted(c), TempDir::ReadFile(std::string(PLIX_GOLDEN_DIR) + "/single_numbered_53.txt"));
}

}  // namespace
}  // namespace plix_test
