/*
 * Real commands run through CommandShell and are judged by the files they leave in a temporary
 * tree, by LastStatus and by how often MemoryScreen saw the terminal handed over and taken back.
 * SetUp makes the tree the working directory first, so relative names in a command land there.
 * ShellQuoted is checked against a table and then through a real shell, where a name must arrive
 * as one argument.
 */
#include "platform/command_shell.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/screen.h"
#include "temp_tree.h"

namespace {
// A script that notes how it was started, standing in for an interpreter.
std::string RecordingInterpreter(const TempTree& tree) {
    // The script writes the argument count, a colon and the arguments to "args" beside itself:
    // "-c" and one line give "2:-c line", a start without arguments gives "0:".
    std::string path = tree.Write("interpreter",
                                  "#!/bin/sh\necho \"$#:$*\" > \"$(dirname \"$0\")/args\"\n");
    ::chmod(path.c_str(), 0755);
    return path;
}

class CommandShellTest : public testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so no command writes into some other
    // directory.
    void SetUp() override { ASSERT_EQ(::chdir(tree.Root().c_str()), 0); }
    TempTree tree;
    // Members are built in the order declared: screen must stand before shell, which is built from
    // it.
    MemoryScreen screen;
    CommandShell shell{screen, {}};
};

TEST_F(CommandShellTest, RunsTheLineInTheCurrentDirectoryWithTheTerminalHandedOver) {
    shell.RunShell("pwd > where; exit 3");
    EXPECT_EQ(tree.Read("where"), tree.Root() + "\n");
    EXPECT_EQ(shell.LastStatus(), 3);
    EXPECT_EQ(screen.HandOvers, 1);
    EXPECT_EQ(screen.TakeBacks, 1);
}

TEST_F(CommandShellTest, TheLineGoesToComspecAfterDashC) {
    shell.Settings.Comspec = RecordingInterpreter(tree);
    shell.RunShell("EDIT a;b.txt ");
    // The count of 2 shows that the whole line is one argument, with its semicolon and trailing
    // blank untouched.
    EXPECT_EQ(tree.Read("args"), "2:-c EDIT a;b.txt \n");
}

struct Interactive {
    bool comspec;
    bool loginShell;
    const char* expected;  // what ran, with no arguments
};

TEST_F(CommandShellTest, AnEmptyLineStartsComspecElseTheLoginShellElseSh) {
    std::string recorder = RecordingInterpreter(tree);
    for (Interactive c : {Interactive{true, true, "0:\n"}, Interactive{false, true, "0:\n"}}) {
        // Without this, a round that starts nothing would pass on the record of the round before.
        std::remove(tree.At("args").c_str());
        shell.Settings.Comspec = c.comspec ? recorder : "";
        shell.Settings.LoginShell = c.loginShell ? recorder : "/bin/false";
        shell.RunShell("");
        EXPECT_EQ(tree.Read("args"), c.expected) << c.comspec;
    }
    // Without either, /bin/sh reads its commands from standard input.
    shell.Settings = {};
    int saved = ::dup(STDIN_FILENO);
    int commands[2];
    ASSERT_EQ(::pipe(commands), 0);
    // The 15 bytes are the command and its newline. They wait in the pipe, and once the write end
    // is closed sh meets end of file after them and exits instead of waiting for more.
    ASSERT_EQ(::write(commands[1], "echo sh > args\n", 15), 15);
    ::close(commands[1]);
    ::dup2(commands[0], STDIN_FILENO);
    shell.RunShell("");
    ::dup2(saved, STDIN_FILENO);
    ::close(saved);
    ::close(commands[0]);
    EXPECT_EQ(tree.Read("args"), "sh\n");
}

TEST_F(CommandShellTest, ProgramsInThePathPrefixAreFoundFirst) {
    std::string bin = tree.Dir("companions");
    std::string hello = tree.Write("companions/hello", "#!/bin/sh\necho companion > said\n");
    ::chmod(hello.c_str(), 0755);
    shell.Settings.PathPrefix = bin;
    shell.RunShell("hello");
    EXPECT_EQ(tree.Read("said"), "companion\n");
}

int Interrupts = 0;
void CountInterrupt(int) { ++Interrupts; }

// Ctrl-C at the terminal reaches the child and the program alike.
TEST_F(CommandShellTest, InterruptsDuringARunLeaveTheProgramAliveAndItsHandlersInPlace) {
    struct sigaction counting {};
    counting.sa_handler = CountInterrupt;
    sigemptyset(&counting.sa_mask);
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGINT, &counting, &before), 0);
    Interrupts = 0;
    // $PPID is the test process, signalled while it waits for the shell. SIGQUIT has no handler
    // here and would end the test if it were left at its default.
    shell.RunShell("kill -INT $PPID; kill -QUIT $PPID; exit 0");
    EXPECT_EQ(shell.LastStatus(), 0);
    EXPECT_EQ(Interrupts, 0);
    struct sigaction after {};
    // One call puts the earlier handler back and fetches the one the run left in place.
    sigaction(SIGINT, &before, &after);
    EXPECT_EQ(after.sa_handler, CountInterrupt);
}

TEST_F(CommandShellTest, TheChildTakesSignalsAsFromAShell) {
    // The shell must die before it reaches echo, which fails if the child inherits an ignored
    // SIGINT. A death by signal is reported as 128 plus its number, so 130 here and 137 for
    // SIGKILL below.
    shell.RunShell("kill -INT $$; echo survived > note");
    EXPECT_EQ(shell.LastStatus(), 128 + SIGINT);
    EXPECT_FALSE(tree.Has("note"));
    shell.RunShell("kill -KILL $$");
    EXPECT_EQ(shell.LastStatus(), 128 + SIGKILL);
    EXPECT_EQ(screen.TakeBacks, 2);
}

TEST_F(CommandShellTest, AMissingInterpreterStillGivesTheTerminalBack) {
    shell.Settings.Comspec = tree.At("no-such-interpreter");
    shell.RunShell("true");
    EXPECT_EQ(shell.LastStatus(), 127);
    EXPECT_EQ(screen.TakeBacks, 1);
}
}  // namespace

namespace {
TEST(ShellQuoted, PlainNamesStayAndEverythingElseIsOneWord) {
    // A leading dash gets "./" so that a program does not take the name for an option. A single
    // quote closes the quoted word, is escaped on its own and opens it again.
    const std::pair<const char*, const char*> cases[] = {
        {"readme.txt", "readme.txt"},
        {"A-b_c+d,e:f@g%h/i", "A-b_c+d,e:f@g%h/i"},
        {"a b", "'a b'"},
        {"it's", "'it'\\''s'"},
        {"-rf", "./-rf"},
        {"-a b", "'./-a b'"},
        {"$(reboot)", "'$(reboot)'"},
        {"x;touch pwned", "'x;touch pwned'"},
        {"", "''"},
        {"caf\xc3\xa9", "'caf\xc3\xa9'"},
    };
    for (auto [name, quoted] : cases) EXPECT_EQ(ShellQuoted(name), quoted) << name;
}

TEST_F(CommandShellTest, AQuotedNameReachesTheProgramAsOneArgumentAndRunsNothing) {
    for (std::string name : {"x;touch pwned", "$(touch pwned)", "`touch pwned`", "a'b c", "-n"}) {
        // printf repeats its format for each argument, so a name split in two shows: "a'b c" must
        // give "a'b c|" and not "a'b|c|".
        shell.RunShell("printf '%s|' " + ShellQuoted(name) + " > said");
        std::string expected = (name.starts_with('-') ? "./" : "") + name + "|";
        EXPECT_EQ(tree.Read("said"), expected) << name;
        EXPECT_FALSE(tree.Has("pwned")) << name;
    }
}
}  // namespace
