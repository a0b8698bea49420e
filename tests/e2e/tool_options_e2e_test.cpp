#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "drive.h"
#include "tmux_session.h"

#ifdef TROV_PATH
namespace {

struct Finished {
    int Status = -1;
    std::string Out;
    std::string Err;
};

void ReadBoth(int out, int err, Finished& run) {
    pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    char buffer[4096];
    for (int open = 2; open > 0;) {
        if (poll(fds, 2, 10000) <= 0) return;
        for (pollfd& fd : fds) {
            if (fd.fd < 0 || fd.revents == 0) continue;
            ssize_t n = read(fd.fd, buffer, sizeof buffer);
            if (n > 0) {
                (fd.fd == out ? run.Out : run.Err).append(buffer, static_cast<std::size_t>(n));
            } else {
                fd.fd = -1;
                --open;
            }
        }
    }
}

// The built trov with no terminal at all and an empty environment, as a
// script or a package check would run it.
Finished RunTrov(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {TROV_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    char* noEnvironment[] = {nullptr};
    int out[2], err[2];
    Finished run;
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    pid_t pid = 0;
    int failed = posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), noEnvironment);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    if (failed == 0) ReadBoth(out[0], err[0], run);
    close(out[0]);
    close(err[0]);
    int status = 0;
    if (failed == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.Status = WEXITSTATUS(status);
    return run;
}

TEST(ToolOptions, HelpAndVersionNeedNoTerminal) {
    Finished help = RunTrov({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_TRUE(help.Out.starts_with("Usage: trov [FILE] [/V] [/B] [/H]\n")) << help.Out;
    for (const char* word : {"/V", "/B", "/H", "TROV_DRIVES", "TROV_LASTDIR", "NO_COLOR", "COMSPEC"})
        EXPECT_NE(help.Out.find(word), std::string::npos) << word;
    EXPECT_EQ(help.Err, "");

    Finished version = RunTrov({"--version", "/B"});
    EXPECT_EQ(version.Status, 0);
    EXPECT_TRUE(version.Out.starts_with("trov 1.")) << version.Out;
    EXPECT_EQ(version.Err, "");
}

// An option the program does not know is no file name to look for.
TEST(ToolOptions, UnknownOptionIsAnError) {
    Finished run = RunTrov({"--colour", "readme.txt"});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "trov: unknown option --colour\nTry 'trov --help' for more information.\n");
}

// After "--" the DOS command line follows as ever: its first word is the file
// to view, whatever it looks like.
TEST(ToolOptions, DoubleDashEndsTheOptions) {
    REQUIRE_TMUX();
    Drive c("C");
    c.Write("--notes", "a name like an option\n");
    TmuxSession tmux({TROV_PATH, "--", "--notes"},
                     TmuxOptions{25, 80, {"TROV_DRIVES=C=" + c.Root()}, c.Root()});
    ASSERT_TRUE(tmux.Started());
    ASSERT_TRUE(tmux.WaitFor("a name like an option")) << tmux.Text();
    EXPECT_TRUE(tmux.Lines().at(24).starts_with("--notes (f)ind")) << tmux.Text();
    ASSERT_TRUE(tmux.SendKey("Escape"));
    EXPECT_EQ(tmux.WaitForExit(), 0);
}

}  // namespace
#endif
