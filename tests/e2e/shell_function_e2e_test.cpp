/*
 * Drives bash and zsh in tmux to check that a directory chosen inside trov becomes the calling
 * shell's own. A child process cannot change its parent's working directory, so the function has
 * to be sourced into the interactive shell. Each stage waits for its text on the screen before the
 * next keys go in. The tests exist only when both TROV_PATH and TROV_SHELL_FUNCTION are defined.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "drive.h"
#include "tmux_session.h"

#if defined(TROV_PATH) && defined(TROV_SHELL_FUNCTION)
namespace {

namespace fs = std::filesystem;

struct Shell {
    const char* Name;
    std::vector<std::string> Command;  // interactive, without the user's rc files
};
void PrintTo(const Shell& shell, std::ostream* out) { *out << shell.Name; }

class ShellFunctionInTmux : public testing::TestWithParam<Shell> {};

// The shell sources the function, runs trov through it, and after TROV is
// left in another directory the shell is there too; the temporary file the
// function used is gone.
TEST_P(ShellFunctionInTmux, ShellLandsWhereTrovWasLeft) {
    REQUIRE_TMUX();
    const Shell& shell = GetParam();
    if (!fs::exists(shell.Command[0])) GTEST_SKIP() << shell.Command[0] << " is not installed";
    Drive c("C"), temp("T");
    c.Write("top.txt", "");
    c.Write("Proj/Src/code.txt", "");
    std::string trovDir = fs::path(TROV_PATH).parent_path().string();
    // The built trov's directory leads PATH, so a lookup by name finds it before an installed one;
    // TMPDIR points at a drive of its own, which makes the final emptiness check meaningful.
    TmuxSession tmux(shell.Command,
                     TmuxOptions{25,
                                 80,
                                 {"TROV_DRIVES=C=" + c.Root(), "SHELL=/bin/sh", "PS1=$ ",
                                  "TMPDIR=" + temp.Root(), "PATH=" + trovDir + ":/usr/bin:/bin"},
                                 c.Root()});
    ASSERT_TRUE(tmux.Started());
    ASSERT_TRUE(tmux.WaitUntil([](const std::string& screen) {
        return screen.find_first_not_of('\n') != std::string::npos;
    })) << "no prompt";
    ASSERT_TRUE(tmux.Type(std::string(". '") + TROV_SHELL_FUNCTION + "' && trov"));
    ASSERT_TRUE(tmux.SendKey("Enter"));
    ASSERT_TRUE(tmux.WaitFor("bytes free")) << tmux.Text();
    ASSERT_TRUE(tmux.SendKey("p"));
    ASSERT_TRUE(tmux.WaitFor("target path:")) << tmux.Text();
    // Lower case and a backslash must still reach Proj/Src; code.txt exists only there, so its row
    // proves the move.
    ASSERT_TRUE(tmux.Type("proj\\src"));
    ASSERT_TRUE(tmux.SendKey("Enter"));
    ASSERT_TRUE(tmux.WaitFor("code.txt")) << tmux.Text();
    ASSERT_TRUE(tmux.SendKey("Escape"));
    // Typed at once, the next key would make Esc the start of Alt-e.
    ASSERT_TRUE(tmux.WaitUntil([](const std::string& screen) {
        return screen.find("bytes free") == std::string::npos;
    })) << tmux.Text();

    ASSERT_TRUE(tmux.Type("echo \"landed in [$(pwd)]\""));
    ASSERT_TRUE(tmux.SendKey("Enter"));
    // The echoed command line shows $(pwd) unexpanded, so only the command's output can match.
    std::string landed = "landed in [" + c.Path("Proj/Src") + "]";
    EXPECT_TRUE(tmux.WaitFor(landed)) << tmux.Text();
    // The shell has already run the next command, so the function has finished and its cleanup is
    // due.
    EXPECT_TRUE(fs::is_empty(temp.Root())) << "the function's temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellFunctionInTmux,
                         testing::Values(Shell{"Bash", {"/bin/bash", "--norc", "--noprofile", "-i"}},
                                         Shell{"Zsh", {"/bin/zsh", "-f", "-i"}}),
                         [](const testing::TestParamInfo<Shell>& info) {
                             return std::string(info.param.Name);
                         });

}  // namespace
#endif
