// plix on a real terminal: a private tmux server, keys sent as a user types them.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

#include "plix_harness.h"
#include "tmux_session.h"

namespace plix_test {
namespace {

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// plix with `args` in `dir` in a pane of 30 rows of 100 columns; the shell
// that started it then says how it ended. Ctrl-C reaches the whole foreground
// group; the trap keeps the shell that reports alive, and plix starts with the
// signal's usual effect.
std::unique_ptr<TmuxSession> StartInTmux(const TempDir& dir, const std::string& args) {
    const std::string command = "trap : INT; env -i PATH=/usr/bin:/bin " + Quote(BinaryPath()) + " " +
                                args + "; echo plix-ended-$?";
    return std::make_unique<TmuxSession>(std::vector<std::string>{"/bin/sh", "-c", command},
                                         TmuxOptions{30, 100, {}, dir.Root()});
}

// Esc and Ctrl-C stop alike: the pages made so far reach the target, which
// ends at a line end, and the status says the run was stopped.
TEST(PlixTerminal, EscOrCtrlCDuringFormattingStopsAndKeepsWhatWasWritten) {
    REQUIRE_TMUX();
    TempDir dir;
    dir.Write("big.txt", NumberedLines(100000));
    RunPlix(dir.Path(), {"big.txt", "full.txt", "/Z"});
    const std::string full = dir.Read("full.txt");
    for (const std::string key : {"Escape", "C-c"}) {
        // The target is a fifo that this test drains, so formatting cannot finish
        // before the key arrives.
        std::filesystem::remove(dir.Path() / "out.fifo");
        ASSERT_EQ(mkfifo((dir / "out.fifo").c_str(), 0600), 0);
        auto tmux = StartInTmux(dir, "big.txt out.fifo /Z");
        ASSERT_TRUE(tmux->Started());
        ASSERT_TRUE(tmux->WaitFor("File exists, overwrite?"));
        ASSERT_TRUE(tmux->WaitForEchoOff());
        // plix does not wait for a reader to come; the reader is there before the answer.
        const int fifo = open((dir / "out.fifo").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(fifo, 0);
        tmux->SendKey("y");
        // After the key, plix may write one block per look at the screen until it says it stopped.
        const std::string got = ReadFifo(
            fifo, 512 * 1024, [&] { tmux->SendKey(key); },
            [&] { return tmux->Text().find("Aborting at users request") != std::string::npos; });
        ASSERT_TRUE(tmux->WaitFor("plix-ended-")) << key << "\n" << tmux->Text();
        const std::string screen = tmux->Text();
        EXPECT_NE(screen.find("Aborting at users request. . .\n\nplix-ended-130"), std::string::npos)
            << key << "\n"
            << screen;
        ASSERT_GE(got.size(), 512u * 1024u) << key;
        EXPECT_LT(got.size(), full.size()) << key;
        EXPECT_EQ(full.compare(0, got.size(), got), 0)
            << key << ": the target is not the start of the full pages";
        EXPECT_EQ(got.substr(got.size() - 2), "\r\n") << key;
    }
}

TEST(PlixTerminal, OverwriteQuestionTakesSingleKeysWithoutEcho) {
    REQUIRE_TMUX();
    TempDir dir;
    dir.Write("a.txt", "new\n");
    dir.Write("b.txt", "old");
    auto tmux = StartInTmux(dir, "a.txt b.txt /Z");
    ASSERT_TRUE(tmux->Started());
    ASSERT_TRUE(tmux->WaitFor("File exists, overwrite?"));
    ASSERT_TRUE(tmux->WaitForEchoOff());
    // A cursor key starts with Esc but is not Esc; other keys are ignored.
    tmux->SendKey("Up");
    tmux->SendKey("q");
    tmux->SendKey("F5");
    EXPECT_FALSE(tmux->WaitFor("plix-ended", std::chrono::milliseconds(400)));
    EXPECT_EQ(tmux->Text().find('q'), std::string::npos) << tmux->Text();
    EXPECT_EQ(dir.Read("b.txt"), "old");
    tmux->SendKey("y");
    ASSERT_TRUE(tmux->WaitFor("plix-ended-0"));
    EXPECT_EQ(dir.Read("b.txt").substr(0, 15), " \r\n       new\r\n");
}

// On a terminal the messages stay on standard output, wherever standard error
// goes. Esc answers no; Ctrl-C stops the run; neither touches the target.
TEST(PlixTerminal, EscAnswersNoCtrlCStopsAndBothLeaveTheTarget) {
    REQUIRE_TMUX();
    const struct {
        const char* key;
        std::string ending;
    } cases[] = {
        {"Escape", "File exists, overwrite?\n\n\nplix-ended-0"},
        {"C-c", "File exists, overwrite?\n\nAborting at users request. . .\n\nplix-ended-130"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.Write("a.txt", "new\n");
        dir.Write("b.txt", "old");
        auto tmux = StartInTmux(dir, "a.txt b.txt /Z 2>/dev/null");
        ASSERT_TRUE(tmux->Started());
        ASSERT_TRUE(tmux->WaitFor("File exists, overwrite?"));
        ASSERT_TRUE(tmux->WaitForEchoOff());
        tmux->SendKey(c.key);
        ASSERT_TRUE(tmux->WaitFor("plix-ended-")) << c.key;
        EXPECT_NE(tmux->Text().find(c.ending), std::string::npos) << c.key << "\n" << tmux->Text();
        EXPECT_EQ(dir.Read("b.txt"), "old") << c.key;
    }
}

TEST(PlixTerminal, MarginPromptEchoesTheTypedLine) {
    REQUIRE_TMUX();
    TempDir dir;
    dir.Write("a.txt", "x\n");
    auto tmux = StartInTmux(dir, "a.txt b.txt /R /Z");
    ASSERT_TRUE(tmux->Started());
    ASSERT_TRUE(tmux->WaitFor("Enter right margin:"));  // the pane drops trailing blanks
    tmux->SendKeys({"1", "2", "Enter"});
    ASSERT_TRUE(tmux->WaitFor("plix-ended-0"));
    EXPECT_NE(tmux->Text().find("Enter right margin: 12\n"), std::string::npos) << tmux->Text();
    EXPECT_EQ(dir.Read("b.txt").substr(0, 17), " \r\n" + std::string(11, ' ') + "x\r\n");
}

}  // namespace
}  // namespace plix_test
