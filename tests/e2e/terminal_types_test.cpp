#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "drive.h"
#include "program_run.h"
#include "tmux_session.h"

#ifdef TROV_PATH
namespace {

const std::string CannotBeUsed = "trov: this terminal cannot be used (is TERM set?)";

// Terminal types made for the test from a full one, each without one
// capability a full screen needs.
const char* const LackingTypes =
    "trov-nocup|cannot place the cursor,\n\tcup@, use=xterm,\n"
    "trov-noclear|cannot clear the screen,\n\tclear@, use=xterm,\n";

// The built trov in tmux on a temporary drive C: with a TERM of the test's choice.
struct TerminalTypeInTmux : ::testing::Test {
    Drive c{"C"};
    Drive scratch{"T"};
    std::unique_ptr<TmuxSession> tmux;

    void SetUp() override {
        if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
        c.Write("readme.txt", "text");
    }
    void Start(const std::vector<std::string>& command, std::vector<std::string> env) {
        env.push_back("TROV_DRIVES=C=" + c.Root());
        tmux = std::make_unique<TmuxSession>(command, TmuxOptions{25, 80, env, c.Root()});
        ASSERT_TRUE(tmux->Started());
    }
    std::string CompiledLackingTypes() {
        scratch.Write("lacking.src", LackingTypes);
        std::string dir = scratch.Path("terminfo");
        ProgramResult tic = RunProgram({"tic", "-x", "-o", dir, scratch.Path("lacking.src")},
                                       WithTestsEnvironment());
        return tic.Status == 0 ? dir : std::string();
    }
};

// How trov ends and what the shell prints after it.
struct WayOut {
    const char* name;
    int signal;  // 0: Esc
    const char* shellSays;
    const char* kept;  // what stays of trov's last picture
};

class DelayMarkers : public TerminalTypeInTmux, public testing::WithParamInterface<WayOut> {};

// vt100's terminfo asks for delays ("$<5>"); they are for the sender to honour,
// never characters for the screen. A shell goes on after trov, as a user's
// would, and notes trov's pid so a signal can end it.
TEST_P(DelayMarkers, NeverReachTheScreen) {
    const WayOut& way = GetParam();
    std::string pidFile = scratch.Path("pid");
    Start(
        {"/bin/sh", "-c", "/bin/sh -c 'echo $$ >\"$1\"; exec \"$0\"' \"$0\" \"$1\"; echo \"shell: $?\"",
         TROV_PATH, pidFile},
        {"TERM=vt100"});
    ASSERT_TRUE(tmux->WaitFor("bytes free")) << tmux->Text();
    if (way.signal == 0) {
        tmux->SendKey("Escape");
    } else {
        int pid = std::atoi(ReadWholeFile(pidFile).c_str());
        ASSERT_GT(pid, 1);
        ASSERT_EQ(kill(pid, way.signal), 0);
    }
    ASSERT_TRUE(tmux->WaitFor(way.shellSays)) << tmux->Text();
    std::string everything = tmux->TextWithHistory();
    EXPECT_EQ(everything.find("$<"), std::string::npos) << everything;
    EXPECT_NE(tmux->Text().find(way.kept), std::string::npos) << tmux->Text();
}

const WayOut WaysOut[] = {
    {"escape", 0, "shell: 0", " readme.txt     4 "},
    {"sigterm", SIGTERM, "shell: 143", "\n 1 file(s), 4 bytes"},
};

INSTANTIATE_TEST_SUITE_P(WaysOut, DelayMarkers, testing::ValuesIn(WaysOut),
                         [](const testing::TestParamInfo<WayOut>& info) {
                             return std::string(info.param.name);
                         });

// A terminal that cannot place the cursor or clear the screen gets the one line
// an unknown terminal gets, and trov ends at once with status 1.
TEST_F(TerminalTypeInTmux, OneThatCannotShowAFullScreenIsRefused) {
    std::string terminfo = CompiledLackingTypes();
    ASSERT_FALSE(terminfo.empty()) << "tic could not compile the test's terminal types";
    for (const char* type : {"no-such-terminal-type", "dumb", "trov-nocup", "trov-noclear"}) {
        SCOPED_TRACE(type);
        Start({TROV_PATH}, {"TERMINFO=" + terminfo, std::string("TERM=") + type});
        EXPECT_EQ(tmux->WaitForExit(), 1) << tmux->Text();
        EXPECT_EQ(tmux->Lines().at(0), CannotBeUsed) << tmux->Text();
        EXPECT_EQ(tmux->Text().find("readme"), std::string::npos) << tmux->Text();
    }
}

}  // namespace
#endif
