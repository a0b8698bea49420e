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

}  // namespace
#endif
