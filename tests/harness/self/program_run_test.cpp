/*
 * Starts small shell scripts and system tools through RunProgram and StartedProgram, and compares
 * the status, signal, output and timeout they report with what the options asked for. Shell wraps
 * a script in /bin/sh for the cases that need one, while TestEntries filters what env prints down
 * to the names these tests set. The last case drives StartedProgram by hand, since it writes to
 * the program between start and finish.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "program_run.h"
#include "temp_dir.h"

namespace {

ProgramResult Shell(const std::string& script, ProgramOptions options = {}) {
    return RunProgram({"/bin/sh", "-c", script}, options);
}

TEST(RunProgram, KeepsTheStreamsApartOrTogetherAsAsked) {
    // The writes alternate between the two descriptors, so the joined case also proves order: one
    // shared pipe yields out, err, more, which two separate pipes could not show.
    const std::string script = "echo out; echo err >&2; echo more";
    ProgramResult apart = Shell(script);
    EXPECT_EQ(apart.Out, "out\nmore\n");
    EXPECT_EQ(apart.Err, "err\n");
    ProgramOptions joined;
    joined.Output = ProgramOptions::Streams::Joined;
    ProgramResult together = Shell(script, joined);
    EXPECT_EQ(together.Out, "out\nerr\nmore\n");
    EXPECT_EQ(together.Err, "");
}

TEST(RunProgram, TellsAnExitFromASignal) {
    ProgramResult exited = Shell("exit 3");
    EXPECT_EQ(exited.Status, 3);
    EXPECT_EQ(exited.Signal, 0);
    // $$ is the shell itself, so the started process dies of the signal; with SIGTERM being 15,
    // Status is 143.
    ProgramResult killed = Shell("kill -TERM $$");
    EXPECT_EQ(killed.Status, 128 + SIGTERM);
    EXPECT_EQ(killed.Signal, SIGTERM);
    EXPECT_EQ(RunProgram({"/nonexistent/program"}).Status, 127);
}

// The input waits in a pipe whole, so a program that reads once gets it all;
// without it the program reads /dev/null.
TEST(RunProgram, GivesTheInputWholeOrNothing) {
    ProgramOptions options;
    // More than the 65536 bytes a Linux pipe holds by default, so input cut to that size would
    // show in the count: 200000 characters and the newline make 200001.
    options.Input = std::string(200000, 'x') + "\n";
    EXPECT_EQ(Shell("wc -c", options).Out, "200001\n");
    // cat meets the end of /dev/null at once and prints nothing, which leaves only grep's count.
    EXPECT_EQ(Shell("cat; ls -l /proc/self/fd/0 | grep -c /dev/null").Out, "1\n");
}

// The test's own entries in the environment a program is given, each as often as it comes.
std::string TestEntries(const ProgramOptions& options) {
    std::string entries;
    std::string all = RunProgram({"/usr/bin/env"}, options).Out;
    for (std::size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
        if (all.compare(start, 12, "HARNESS_TEST") == 0) entries += all.substr(start, end + 1 - start);
    return entries;
}

// Each name once, as the program's getenv and its children see it.
TEST(RunProgram, GivesOnlyTheEnvironmentAskedFor) {
    ::setenv("HARNESS_TEST_VARIABLE", "inherited", 1);
    ::setenv("HARNESS_TEST_DROPPED", "inherited", 1);
    ProgramOptions own;
    own.Environment = {"HARNESS_TEST_ADDED=own"};
    EXPECT_EQ(TestEntries(own), "HARNESS_TEST_ADDED=own\n");
    ProgramOptions inherited = WithTestsEnvironment();
    inherited.Environment = {"HARNESS_TEST_ADDED=over", "HARNESS_TEST_VARIABLE=replaced"};
    inherited.Unset = {"HARNESS_TEST_DROPPED"};
    // The whole string is compared, so a second HARNESS_TEST_VARIABLE carrying the inherited value
    // would fail here.
    EXPECT_EQ(TestEntries(inherited), "HARNESS_TEST_ADDED=over\nHARNESS_TEST_VARIABLE=replaced\n");
    ::unsetenv("HARNESS_TEST_VARIABLE");
    ::unsetenv("HARNESS_TEST_DROPPED");
}

TEST(RunProgram, RunsInTheDirectoryGiven) {
    TempDir dir("harness-test");
    ProgramOptions options;
    options.Dir = dir.Root();
    // pwd -P prints the path with links resolved, which matches because TempDir resolves its root
    // too.
    EXPECT_EQ(Shell("pwd -P", options).Out, dir.Root() + "\n");
    options.Dir = dir.Path("missing");
    EXPECT_EQ(Shell("pwd", options).Status, 126);
}

// A program that neither writes nor ends cannot hang the suite.
TEST(RunProgram, KillsAProgramThatGoesQuiet) {
    ProgramOptions options;
    options.QuietLimit = std::chrono::milliseconds(200);
    ProgramResult run = Shell("echo started; exec sleep 1000", options);
    EXPECT_TRUE(run.TimedOut);
    EXPECT_EQ(run.Signal, SIGKILL);
    EXPECT_EQ(run.Out, "started\n");
}

TEST(RunProgram, OnATerminalTheInputIsTypedAndTheTerminalsBytesCome) {
    ProgramOptions options;
    options.OnTerminal = true;
    options.Input = "typed\n";
    ProgramResult run = Shell("test -t 0 && test -t 1 && read line && echo \"got $line\"", options);
    EXPECT_EQ(run.Status, 0) << run.Out;
    // The terminal turns the newline into \r\n, and may echo the typed line as well, hence a
    // search instead of an equality.
    EXPECT_NE(run.Out.find("got typed\r\n"), std::string::npos) << run.Out;
}

TEST(StartedProgram, LeavesTheInputOpenForMoreWhenAsked) {
    ProgramOptions options;
    options.Input = "first ";
    options.InputStaysOpen = true;
    StartedProgram program({"/bin/cat"}, options);
    ASSERT_TRUE(program.Started());
    ASSERT_EQ(::write(program.InputPipe(), "second", 6), 6);
    program.CloseInput();
    EXPECT_EQ(program.Finish().Out, "first second");
}

}  // namespace
