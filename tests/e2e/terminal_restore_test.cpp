#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include "drive.h"
#include "tmux_session.h"

namespace {
const std::string KeyEcho = KEY_ECHO_PATH;

// The program's pid, as it shows it ("pid=123").
int ShownPid(const TmuxSession& tmux) {
    std::string text = tmux.Text();
    std::size_t at = text.find("pid=");
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + 4);
}

// One way out of the program and the status the shell sees for it.
struct WayOut {
    const char* name;
    int signal;  // 0: the program's own quit key
    int status;
};

const WayOut WaysOut[] = {
    {"quit", 0, 0},          {"sigterm", SIGTERM, 143}, {"sighup", SIGHUP, 129},
    {"sigint", SIGINT, 130}, {"sigsegv", SIGSEGV, 139}, {"sigabrt", SIGABRT, 134},
    {"sigbus", SIGBUS, 135},
};

class TerminalRestore : public testing::TestWithParam<WayOut> {};

// The shell's terminal modes before and after the program must be the same, the
// shell's own screen shown and the cursor visible again.
TEST_P(TerminalRestore, ShellGetsASaneTerminalBack) {
    REQUIRE_TMUX();
    TmuxSession tmux({"sh"});
    ASSERT_TRUE(tmux.Started());
    std::string before = tmux.Home() + "/before";
    std::string after = tmux.Home() + "/after";
    tmux.Type("ulimit -c 0; stty -g >" + before + "; '" + KeyEcho + "'");
    tmux.SendKey("Enter");
    ASSERT_TRUE(tmux.WaitFor("key_echo ready")) << tmux.Text();
    const WayOut& way = GetParam();
    if (way.signal == 0) {
        tmux.SendKey("q");
    } else {
        int pid = ShownPid(tmux);
        ASSERT_GT(pid, 1);
        ASSERT_EQ(kill(pid, way.signal), 0);
    }
    // A shell drops the rest of a line whose program ended by SIGINT, so the
    // checks are typed once the shell reads again.
    ASSERT_TRUE(tmux.WaitUntil([&](const std::string&) {
        return tmux.Format("#{pane_current_command}") == "sh";
    })) << tmux.Text();
    tmux.Type("echo \"exit=$?\"; stty -g >" + after + "; echo typed-after");
    tmux.SendKey("Enter");
    ASSERT_TRUE(tmux.WaitFor("exit=" + std::to_string(way.status))) << tmux.Text();
    ASSERT_TRUE(tmux.WaitFor("\ntyped-after")) << tmux.Text();
    EXPECT_EQ(ReadWholeFile(before), ReadWholeFile(after));
    EXPECT_FALSE(ReadWholeFile(before).empty());
    EXPECT_EQ(tmux.Format("#{alternate_on}"), "0");
    EXPECT_EQ(tmux.Format("#{cursor_flag}"), "1");
    // Ended by its own key, the program's last picture stays above the shell.
    if (way.signal == 0) {
        EXPECT_TRUE(tmux.Lines()[0].starts_with("key_echo ready")) << tmux.Text();
    }
}

INSTANTIATE_TEST_SUITE_P(WaysOut, TerminalRestore, testing::ValuesIn(WaysOut),
                         [](const testing::TestParamInfo<WayOut>& info) {
                             return std::string(info.param.name);
                         });

TEST(TerminalScreenInTmux, ShowsGlyphsAndColours) {
    REQUIRE_TMUX();
    TmuxSession tmux({KeyEcho});
    ASSERT_TRUE(tmux.WaitFor("key_echo ready")) << tmux.Text();
    EXPECT_TRUE(tmux.WaitFor("glyphs:\u25BA\u2502\u2500\u00E9"));
    // 0x1F white on blue, 0x70 black on light grey, 0x1E yellow on blue.
    EXPECT_NE(tmux.LineWithColours(1).find("\x1b[97m\x1b[44mkey_echo ready"), std::string::npos)
        << tmux.LineWithColours(1);
    EXPECT_NE(tmux.LineWithColours(5).find("\x1b[30m\x1b[47mglyphs:"), std::string::npos)
        << tmux.LineWithColours(5);
    EXPECT_NE(tmux.LineWithColours(25).find("\x1b[93m\x1b[44mbottom row"), std::string::npos)
        << tmux.LineWithColours(25);
}

TEST(TerminalScreenInTmux, FiftyRowsMakeAFiftyRowGrid) {
    REQUIRE_TMUX();
    TmuxSession tmux({KeyEcho}, TmuxOptions{50, 80, {}, {}});
    ASSERT_TRUE(tmux.WaitFor("grid=50x80")) << tmux.Text();
    ASSERT_EQ(tmux.Lines().size(), 50u);
    EXPECT_EQ(tmux.Lines()[49], "bottom row");
}

TEST(TerminalScreenInTmux, TheGridFollowsTheTerminalsSizeAndAResizeRedraws) {
    REQUIRE_TMUX();
    TmuxSession tmux({KeyEcho}, TmuxOptions{20, 60, {}, {}});
    ASSERT_TRUE(tmux.WaitFor("grid=20x60")) << tmux.Text();
    EXPECT_TRUE(tmux.Lines()[0].ends_with("right")) << tmux.Text();
    tmux.SendKey("Up");
    ASSERT_TRUE(tmux.WaitFor("n=1 key=-72"));
    ASSERT_TRUE(tmux.Resize(25, 80));
    ASSERT_TRUE(tmux.WaitFor("grid=25x80")) << tmux.Text();
    ASSERT_TRUE(tmux.WaitFor("bottom row")) << tmux.Text();
    EXPECT_EQ(tmux.Lines()[24], "bottom row") << tmux.Text();
    EXPECT_TRUE(tmux.Lines()[0].ends_with("right")) << tmux.Text();
    EXPECT_EQ(tmux.Lines()[1], "n=1 key=-72");
}

TEST(TerminalScreenInTmux, SuspendHandsTheTerminalToTheShellAndResumeRedraws) {
    REQUIRE_TMUX();
    TmuxSession tmux({KeyEcho});
    ASSERT_TRUE(tmux.WaitFor("key_echo ready")) << tmux.Text();
    tmux.SendKey("s");
    ASSERT_TRUE(tmux.WaitFor(" - any key -")) << tmux.Text();
    EXPECT_TRUE(tmux.WaitFor("shell-step"));
    EXPECT_EQ(tmux.Format("#{cursor_flag}"), "1");
    tmux.SendKey("x");  // one key, no Enter needed
    ASSERT_TRUE(tmux.WaitUntil([](const std::string& screen) {
        return screen.find("any key") == std::string::npos;
    })) << tmux.Text();
    EXPECT_TRUE(tmux.Lines()[0].starts_with("key_echo ready")) << tmux.Text();
    EXPECT_EQ(tmux.Text().find("shell-step"), std::string::npos) << tmux.Text();
    EXPECT_TRUE(tmux.WaitFor("n=1 key=115"));
}
}  // namespace
