/*
 * Checks how trov shows file names in several scripts, using files on a test drive and the text
 * read back from tmux. One test compares whole list rows at two window heights, and the other
 * follows a copy up to its overwrite question and past it. Both write the same set of names.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drive.h"
#include "tmux_session.h"

#ifdef TROV_PATH
namespace {

struct NamesInTmux : ::testing::Test {
    Drive c{"C"};
    std::unique_ptr<TmuxSession> tmux;

    void Start(int rows) {
        tmux = std::make_unique<TmuxSession>(
            std::vector<std::string>{TROV_PATH},
            TmuxOptions{rows, 80, {"TROV_DRIVES=C=" + c.Root()}, c.Root()});
        ASSERT_TRUE(tmux->Started());
        ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
    }
    std::string Line(int row) const { return tmux->Lines().at(static_cast<std::size_t>(row - 1)); }
};

const char* const Names[] = {"Привет.txt",     "日本語.txt", "Ελληνικά.txt",
                             "\U0001F600.txt", "README.txt", "Readme.txt"};

// The name in its 14 columns, then the columns that follow it.
std::string Row(const std::string& name, int nameColumns) {
    // nameColumns is the width on screen, not the length in bytes: 日本語.txt has 13 bytes but takes
    // 3 x 2 + 4 = 10 columns, so 4 spaces fill the name column.
    return " " + name + std::string(static_cast<std::size_t>(14 - nameColumns), ' ') +
           " 5        03:04 01-02-24 ---a";
}

}  // namespace

// What the terminal shows: every script as written, lower case, each column
// where it belongs; look-alike names as they are on disk.
TEST_F(NamesInTmux, NamesInEveryScriptShowOnTheTerminal) {
    REQUIRE_TMUX();
    for (const char* name : Names) {
        c.Write(name, "12345");
        c.Touch(name, "2024-01-02 03:04:00");
    }
    for (int rows : {25, 50}) {
        Start(rows);
        EXPECT_EQ(Line(2), Row("\U0001F600.txt", 6));
        EXPECT_EQ(Line(3), Row("日本語.txt", 10));
        EXPECT_EQ(Line(4), Row("привет.txt", 10));
        EXPECT_EQ(Line(5), Row("ελληνικά.txt", 12));
        // In lower case these two names would look the same, so they keep their capitals.
        EXPECT_EQ(Line(6), Row("README.txt", 10));
        EXPECT_EQ(Line(7), Row("Readme.txt", 10));
        // Six files of 5 bytes make 30; the free space after the last comma varies and is not
        // compared.
        EXPECT_TRUE(Line(rows).starts_with(" 6 file(s), 30 bytes, ")) << Line(rows);
        tmux->SendKey("Escape");
        EXPECT_EQ(tmux->WaitForExit(), 0);
    }
}

// The question names the very file that would be replaced.
TEST_F(NamesInTmux, TheOverwriteQuestionSaysTheNameOnDisk) {
    REQUIRE_TMUX();
    for (const char* name : Names) c.Write(name, "new");
    c.Write("out/Привет.txt", "old");
    Start(25);
    // Two Downs go from the first entry to the third, Привет.txt, and Space picks it for the copy.
    tmux->SendKeys({"Down", "Down", "Space", "c"});
    tmux->Type("out");
    tmux->SendKey("Enter");
    ASSERT_TRUE(tmux->WaitFor("exists, overwrite?")) << tmux->Text();
    EXPECT_EQ(Line(25), "out\\привет.txt exists, overwrite?");
    tmux->SendKey("y");
    ASSERT_TRUE(tmux->WaitFor("1 file(s) copied")) << tmux->Text();
    EXPECT_EQ(c.Read("out/Привет.txt"), "new");
}
#endif
