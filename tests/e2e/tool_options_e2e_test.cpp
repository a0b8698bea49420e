#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <utility>
#include <unistd.h>
#include <vector>

#include "drive.h"
#include "program_run.h"
#include "tmux_session.h"

#ifdef TROV_PATH
namespace {

struct Finished {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// The built trov with no terminal at all and an empty environment, as a
// script or a package check would run it; in `dir` and with `env` when given.
Finished RunTrov(const std::vector<std::string>& args, const std::string& dir = "",
                 std::vector<std::string> env = {}) {
    std::vector<std::string> argv = {TROV_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    ProgramOptions options;
    options.Dir = dir;
    options.Environment = std::move(env);
    ProgramResult run = RunProgram(argv, options);
    return {run.Signal == 0 && !run.TimedOut ? run.Status : -1, run.Out, run.Err};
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

// The short forms a Linux user types first, even where a file has that name.
TEST(ToolOptions, ShortFormsOfHelpAndVersion) {
    Finished help = RunTrov({"-h"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_EQ(help.Out, RunTrov({"--help"}).Out);
    EXPECT_EQ(help.Err, "");
    Finished version = RunTrov({"-V"});
    EXPECT_EQ(version.Status, 0);
    EXPECT_TRUE(version.Out.starts_with("trov 1.")) << version.Out;
    EXPECT_EQ(version.Err, "");
}

// A program that cannot start says why in one line and ends with status 1,
// so a script or the shell function sees the failure. The named file is
// looked at first: no terminal is needed to tell that it cannot be viewed.
TEST(ExitStatus, WhatCannotStartIsToldInOneLine) {
    Drive c("C");
    c.Write("readme.txt", "text\n");
    c.MakeDir("adir");
    ASSERT_EQ(mkfifo(c.Path("pipe").c_str(), 0644), 0);
    const std::string noTerminal = "trov: this terminal cannot be used (is TERM set?)\n";
    // A word with a '/' that names no file is a switch word, so the names are
    // given as the shell's user types them: in the current directory.
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"missing.txt"}, "trov: cannot view missing.txt: No such file or directory\n"},
        {{"adir"}, "trov: cannot view adir: Is a directory\n"},
        {{"c:\\adir"}, "trov: cannot view c:\\adir: Is a directory\n"},
        {{"pipe", "/b"}, "trov: cannot view pipe: Not a regular file\n"},
        {{c.Path("pipe")}, "trov: cannot view " + c.Path("pipe") + ": Not a regular file\n"},
        {{"--", "-h"}, "trov: cannot view -h: No such file or directory\n"},
        {{"readme.txt"}, noTerminal},
        {{}, noTerminal},
        {{"/b"}, noTerminal},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.args.empty() ? "(no arguments)" : test.args.front());
        Finished run = RunTrov(test.args, c.Root(), {"TROV_DRIVES=C=" + c.Root()});
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, test.err);
    }
}

// A file that cannot be viewed leaves the terminal as the shell had it: its
// earlier output stays, and the one line follows it.
TEST(ExitStatus, AFileThatCannotBeViewedLeavesTheTerminalAlone) {
    REQUIRE_TMUX();
    Drive c("C");
    c.Write("readme.txt", "text\n");
    TmuxSession tmux(
        {"/bin/sh", "-c", "echo earlier output; \"$0\" nonexist.txt; echo \"status: $?\"", TROV_PATH},
        TmuxOptions{25, 80, {"TROV_DRIVES=C=" + c.Root()}, c.Root()});
    ASSERT_TRUE(tmux.Started());
    ASSERT_TRUE(tmux.WaitFor("status: ")) << tmux.Text();
    std::vector<std::string> lines = tmux.Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "earlier output");
    EXPECT_EQ(lines[1], "trov: cannot view nonexist.txt: No such file or directory");
    EXPECT_EQ(lines[2], "status: 1");
    EXPECT_EQ(tmux.Format("#{alternate_on}"), "0");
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
    // The viewer heads its help line with the name in lower case.
    const std::pair<const char*, const char*> names[] = {
        {"--notes", "--notes"}, {"-h", "-h"}, {"-V", "-v"}};
    for (auto [name, shown] : names) {
        SCOPED_TRACE(name);
        Drive c("C");
        c.Write(name, "a name like an option\n");
        TmuxSession tmux({TROV_PATH, "--", name},
                         TmuxOptions{25, 80, {"TROV_DRIVES=C=" + c.Root()}, c.Root()});
        ASSERT_TRUE(tmux.Started());
        ASSERT_TRUE(tmux.WaitFor("a name like an option")) << tmux.Text();
        EXPECT_TRUE(tmux.Lines().at(24).starts_with(std::string(shown) + " (f)ind")) << tmux.Text();
        ASSERT_TRUE(tmux.SendKey("Escape"));
        EXPECT_EQ(tmux.WaitForExit(), 0);
    }
}

}  // namespace
#endif
