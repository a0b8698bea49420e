// The options a Linux user tries first, and the command line PLIX reads as
// ever after "--".

#include <gtest/gtest.h>

#include "plix_harness.h"

namespace plix_test {
namespace {

TEST(PlixToolOptions, HelpAndVersionOnStandardOutput) {
    TempDir dir;
    const RunResult help = RunPlix(dir.Path(), {"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_TRUE(help.Out.starts_with("Usage: plix SOURCE TARGET ")) << help.Out;
    for (const char* word : {"/N", "/T", "/R", "/D", "/P", "/Z", "/H", "PLIX_PRINTER"}) {
        EXPECT_NE(help.Out.find(word), std::string::npos) << word;
    }
    EXPECT_EQ(help.Out.find("P L I X"), std::string::npos) << "no banner";

    const RunResult version = RunPlix(dir.Path(), {"--version", "a.txt"});
    EXPECT_EQ(version.Status, 0);
    EXPECT_TRUE(version.Out.starts_with("plix 1.")) << version.Out;
}

// Neither an unknown option nor the word after "--" is looked for as a file
// before "--"; after it, the first word is the source, whatever it looks like.
TEST(PlixToolOptions, OptionsAreNoNames) {
    TempDir dir;
    dir.Write("--draft", "one line\n");
    const RunResult unknown = RunPlix(dir.Path(), {"--draft", "out.txt"});
    EXPECT_EQ(unknown.Status, 2);
    EXPECT_EQ(unknown.Out, "");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.txt"));

    const RunResult named = RunPlix(dir.Path(), {"--", "--draft", "out.txt", "/Z", "/N"});
    EXPECT_EQ(named.Status, 0);
    EXPECT_EQ(named.Err, "\n\n");
    EXPECT_EQ(dir.Read("out.txt"), " \r\n       one line\r\n\f\r\n");
}

}  // namespace
}  // namespace plix_test
