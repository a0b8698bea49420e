#include <gtest/gtest.h>

#include <string>

#include "drive.h"
#include "tmux_session.h"

#ifdef TROV_PATH
namespace {

// A shell names the file in its own directory, and TROV wanders off before it
// writes: the file is where the shell started TROV, not where TROV ended.
TEST(LastDirectoryInTmux, ARelativeFileIsTakenFromTheStartingDirectory) {
    REQUIRE_TMUX();
    Drive c("C");
    c.Write("start/here.txt", "");
    c.Write("Proj/Src/code.txt", "");
    TmuxSession tmux(
        {TROV_PATH},
        TmuxOptions{25, 80, {"TROV_DRIVES=C=" + c.Root(), "TROV_LASTDIR=lastdir"}, c.Path("start")});
    ASSERT_TRUE(tmux.Started());
    ASSERT_TRUE(tmux.WaitFor("here.txt")) << tmux.Text();
    ASSERT_TRUE(tmux.SendKey("p"));
    ASSERT_TRUE(tmux.WaitFor("target path:")) << tmux.Text();
    ASSERT_TRUE(tmux.Type("c:\\proj\\src"));
    ASSERT_TRUE(tmux.SendKey("Enter"));
    ASSERT_TRUE(tmux.WaitFor("code.txt")) << tmux.Text();
    ASSERT_TRUE(tmux.SendKey("Escape"));
    ASSERT_EQ(tmux.WaitForExit(), 0) << tmux.Text();

    EXPECT_EQ(c.Read("start/lastdir"), c.Path("Proj/Src"));
    EXPECT_FALSE(c.Exists("Proj/Src/lastdir"));
}

}  // namespace
#endif
