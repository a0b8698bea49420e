// plix on a real terminal: a private tmux server, keys sent as a user types them.

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>

#include "plix_harness.h"

namespace plix_test {
namespace {

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

class Tmux {
public:
    Tmux() : socket_("plix-test-" + std::to_string(getpid())) {}
    ~Tmux() { Run("kill-server 2>/dev/null"); }
    Tmux(const Tmux&) = delete;
    Tmux& operator=(const Tmux&) = delete;

    static bool Available() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

    // Runs plix with `args` in `dir`, then reports how it ended and stays open.
    // Ctrl-C reaches the whole foreground group; the trap keeps the shell that
    // reports alive, and plix starts with the signal's usual effect.
    bool Start(const TempDir& dir, const std::string& args) {
        const std::string command = "trap : INT; cd " + Quote(dir.Path().string()) + " && env -i PATH=/usr/bin:/bin " +
                                    Quote(BinaryPath()) + " " + args + "; echo plix-ended-$?; sleep 60";
        return Run("new-session -d -x 100 -y 30 " + Quote(command)) == 0;
    }
    void Keys(const std::string& keys) { Run("send-keys -t 0 " + keys); }
    std::string Screen() { return Output("capture-pane -p -t 0"); }
    // Keys typed before plix takes the terminal raw are echoed by the terminal
    // itself; waits until the pane's terminal has echo off.
    bool WaitForRawKeyboard() {
        std::string tty = Output("display-message -p -t 0 '#{pane_tty}'");
        tty.erase(tty.find_last_not_of('\n') + 1);
        const int fd = open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) {
            return false;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        bool raw = false;
        while (!raw && std::chrono::steady_clock::now() < deadline) {
            termios modes{};
            raw = tcgetattr(fd, &modes) == 0 && (modes.c_lflag & ECHO) == 0;
            if (!raw) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        close(fd);
        return raw;
    }
    bool WaitFor(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(15)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (Screen().find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return false;
    }

private:
    std::string Output(const std::string& command) {
        std::string out;
        if (FILE* pipe = popen(("tmux -L " + socket_ + " " + command).c_str(), "r")) {
            char chunk[512];
            while (fgets(chunk, sizeof chunk, pipe) != nullptr) {
                out += chunk;
            }
            pclose(pipe);
        }
        return out;
    }
    int Run(const std::string& command) {
        return std::system(("tmux -L " + socket_ + " -f /dev/null " + command + " >/dev/null").c_str());
    }
    std::string socket_;
};

#define REQUIRE_TMUX()                                  \
    if (!Tmux::Available()) {                           \
        GTEST_SKIP() << "tmux is not installed";        \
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
        Tmux tmux;
        ASSERT_TRUE(tmux.Start(dir, "big.txt out.fifo /Z"));
        ASSERT_TRUE(tmux.WaitFor("File exists, overwrite?"));
        ASSERT_TRUE(tmux.WaitForRawKeyboard());
        // plix does not wait for a reader to come; the reader is there before the answer.
        const int fifo = open((dir / "out.fifo").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(fifo, 0);
        tmux.Keys("y");
        // After the key, plix may write one block per look at the screen until it says it stopped.
        const std::string got = ReadFifo(
            fifo, 512 * 1024, [&] { tmux.Keys(key); },
            [&] { return tmux.Screen().find("Aborting at users request") != std::string::npos; });
        ASSERT_TRUE(tmux.WaitFor("plix-ended-")) << key << "\n" << tmux.Screen();
        const std::string screen = tmux.Screen();
        EXPECT_NE(screen.find("Aborting at users request. . .\n\nplix-ended-130"), std::string::npos) << key << "\n"
                                                                                                      << screen;
        ASSERT_GE(got.size(), 512u * 1024u) << key;
        EXPECT_LT(got.size(), full.size()) << key;
        EXPECT_EQ(full.compare(0, got.size(), got), 0) << key << ": the target is not the start of the full pages";
        EXPECT_EQ(got.substr(got.size() - 2), "\r\n") << key;
    }
}

TEST(PlixTerminal, OverwriteQuestionTakesSingleKeysWithoutEcho) {
    REQUIRE_TMUX();
    TempDir dir;
    dir.Write("a.txt", "new\n");
    dir.Write("b.txt", "old");
    Tmux tmux;
    ASSERT_TRUE(tmux.Start(dir, "a.txt b.txt /Z"));
    ASSERT_TRUE(tmux.WaitFor("File exists, overwrite?"));
    ASSERT_TRUE(tmux.WaitForRawKeyboard());
    // A cursor key starts with Esc but is not Esc; other keys are ignored.
    tmux.Keys("Up");
    tmux.Keys("q");
    tmux.Keys("F5");
    EXPECT_FALSE(tmux.WaitFor("plix-ended", std::chrono::milliseconds(400)));
    EXPECT_EQ(tmux.Screen().find('q'), std::string::npos) << tmux.Screen();
    EXPECT_EQ(dir.Read("b.txt"), "old");
    tmux.Keys("y");
    ASSERT_TRUE(tmux.WaitFor("plix-ended-0"));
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
        Tmux tmux;
        ASSERT_TRUE(tmux.Start(dir, "a.txt b.txt /Z 2>/dev/null"));
        ASSERT_TRUE(tmux.WaitFor("File exists, overwrite?"));
        ASSERT_TRUE(tmux.WaitForRawKeyboard());
        tmux.Keys(c.key);
        ASSERT_TRUE(tmux.WaitFor("plix-ended-")) << c.key;
        EXPECT_NE(tmux.Screen().find(c.ending), std::string::npos) << c.key << "\n" << tmux.Screen();
        EXPECT_EQ(dir.Read("b.txt"), "old") << c.key;
    }
}

TEST(PlixTerminal, MarginPromptEchoesTheTypedLine) {
    REQUIRE_TMUX();
    TempDir dir;
    dir.Write("a.txt", "x\n");
    Tmux tmux;
    ASSERT_TRUE(tmux.Start(dir, "a.txt b.txt /R /Z"));
    ASSERT_TRUE(tmux.WaitFor("Enter right margin:"));  // the pane drops trailing blanks
    tmux.Keys("1 2 Enter");
    ASSERT_TRUE(tmux.WaitFor("plix-ended-0"));
    EXPECT_NE(tmux.Screen().find("Enter right margin: 12\n"), std::string::npos) << tmux.Screen();
    EXPECT_EQ(dir.Read("b.txt").substr(0, 17), " \r\n" + std::string(11, ' ') + "x\r\n");
}

}  // namespace
}  // namespace plix_test
