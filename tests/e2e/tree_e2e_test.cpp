#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drive.h"
#include "tmux_session.h"

#ifdef TROV_PATH
namespace {

// T, the highlight moved down the tree, Enter: the chosen directory is listed.
TEST(TreeInTmux, TMoveAndEnterListsTheChosenDirectory) {
    REQUIRE_TMUX();
    Drive c("C");
    c.Write("top.txt", "");
    c.Write("only/inside.txt", "");
    TmuxSession tmux({TROV_PATH}, TmuxOptions{25, 80, {"TROV_DRIVES=C=" + c.Root()}, c.Root()});
    ASSERT_TRUE(tmux.Started());
    ASSERT_TRUE(tmux.WaitFor("bytes free")) << tmux.Text();
    ASSERT_TRUE(tmux.SendKey("t"));
    ASSERT_TRUE(tmux.WaitFor("tree of c:")) << tmux.Text();
    EXPECT_NE(tmux.Lines().at(2).find("\u2514\u2500\u2500\u2500only"), std::string::npos) << tmux.Text();
    ASSERT_TRUE(tmux.SendKeys({"Down", "Enter"}));
    ASSERT_TRUE(tmux.WaitFor("inside.txt")) << tmux.Text();
    EXPECT_EQ(tmux.Lines().at(0), " directory of c:\\only");
    EXPECT_EQ(tmux.Lines().at(1).find("tree of"), std::string::npos);
    ASSERT_TRUE(tmux.SendKey("Escape"));
    EXPECT_EQ(tmux.WaitForExit(), 0);
}

// C, Enter on the empty target, the line of a directory whose name code page
// 437 cannot spell, Enter: the file lands there.
TEST(TreeInTmux, CopyIntoADirectoryChosenInTheTree) {
    REQUIRE_TMUX();
    Drive c("C");
    c.Write("a.txt", "data");
    c.MakeDir("src");
    c.MakeDir("\xd0\xa4\xd0\xbe\xd1\x82\xd0\xbe");  // Фото, after src by name
    TmuxSession tmux({TROV_PATH}, TmuxOptions{25, 80, {"TROV_DRIVES=C=" + c.Root()}, c.Root()});
    ASSERT_TRUE(tmux.Started());
    ASSERT_TRUE(tmux.WaitFor("bytes free")) << tmux.Text();
    ASSERT_TRUE(tmux.SendKeys({"Space", "c", "Enter"}));
    ASSERT_TRUE(tmux.WaitFor("tree of c:")) << tmux.Text();
    ASSERT_TRUE(tmux.SendKeys({"Down", "Down", "Enter"}));
    ASSERT_TRUE(tmux.WaitFor("file(s) copied")) << tmux.Text();
    EXPECT_EQ(tmux.Lines().at(24), " 1 file(s) copied") << tmux.Text();
    EXPECT_EQ(c.Read("\xd0\xa4\xd0\xbe\xd1\x82\xd0\xbe/a.txt"), "data");
    ASSERT_TRUE(tmux.SendKey("Escape"));
    EXPECT_EQ(tmux.WaitForExit(), 0);
}

}  // namespace
#endif
