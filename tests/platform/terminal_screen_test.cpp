#include "platform/terminal_screen.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <stdlib.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {
// A pseudo-terminal of 80 by 25 whose output the test collects, as a terminal
// emulator would receive it.
class Pty {
public:
    Pty() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
        winsize size{25, 80, 0, 0};
        ioctl(master_, TIOCSWINSZ, &size);
        reader_ = std::thread([this] { Collect(); });
    }
    ~Pty() {
        stop_ = true;
        if (reader_.joinable()) reader_.join();
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
    }
    bool Open() const { return slave_ >= 0; }
    int Slave() const { return slave_; }
    TerminalOptions Options() const { return {slave_, slave_, "xterm-256color"}; }
    // What arrived since the last call, once the pty holds nothing unread and
    // the output has been quiet a moment.
    std::string Take() {
        std::size_t seen = Size();
        for (int quiet = 0; quiet < 5; ++quiet) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            int unread = 0;
            ioctl(master_, FIONREAD, &unread);
            if (Size() != seen || unread > 0) {
                seen = Size();
                quiet = 0;
            }
        }
        std::lock_guard lock(mutex_);
        return std::exchange(output_, {});
    }

private:
    std::size_t Size() {
        std::lock_guard lock(mutex_);
        return output_.size();
    }
    void Collect() {
        char buffer[4096];
        while (!stop_) {
            pollfd ready{master_, POLLIN, 0};
            if (poll(&ready, 1, 10) <= 0) continue;
            ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) continue;
            std::lock_guard lock(mutex_);
            output_.append(buffer, static_cast<std::size_t>(n));
        }
    }
    int master_ = -1;
    int slave_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::string output_;
    std::atomic<bool> stop_{false};
};

bool Has(const std::string& output, const std::string& part) {
    return output.find(part) != std::string::npos;
}

// Every switch to the alternate screen is followed by a switch back.
bool EndsOnTheShellsScreen(const std::string& output) {
    std::size_t away = output.rfind("\x1b[?1049h");
    std::size_t back = output.rfind("\x1b[?1049l");
    return away == std::string::npos || (back != std::string::npos && back > away);
}

class TerminalScreenOnPty : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.Open());
        screen = std::make_unique<TerminalScreen>(pty.Options());
        ASSERT_TRUE(screen->Ready());
        screen->Flush();
        first = pty.Take();
    }
    Pty pty;
    std::unique_ptr<TerminalScreen> screen;
    std::string first;
};

// curses switches to the alternate screen as it starts; the switch back comes
// before the first clear, so the program draws on the shell's screen.
TEST_F(TerminalScreenOnPty, DrawsOnTheShellsOwnScreenWithTheTerminalsSize) {
    std::size_t away = first.find("\x1b[?1049h");
    std::size_t back = first.find("\x1b[?1049l");
    std::size_t clear = first.find("\x1b[2J");
    ASSERT_NE(back, std::string::npos) << testing::PrintToString(first);
    EXPECT_LT(away, back);
    EXPECT_LT(back, clear);
    EXPECT_EQ(screen->Rows(), 25);
    EXPECT_EQ(screen->Columns(), 80);
    screen->Suspend();
    screen->Resume();
    screen->Flush();
    EXPECT_TRUE(EndsOnTheShellsScreen(pty.Take()));
}

TEST_F(TerminalScreenOnPty, SendsOnlyTheCellsThatChanged) {
    screen->Put(10, 10, "Z", 0x07);
    screen->Flush();
    std::string one = pty.Take();
    EXPECT_TRUE(Has(one, "Z")) << one;
    // One move, one colour, the byte, the cursor home and curses' attribute
    // reset; a whole screen would be thousands.
    EXPECT_LT(one.size(), 64u) << testing::PrintToString(one);
    screen->Flush();
    EXPECT_EQ(pty.Take(), "");
    screen->Put(10, 10, "Z", 0x07);  // the same cell again is no change
    screen->Flush();
    EXPECT_EQ(pty.Take(), "");
}

TEST_F(TerminalScreenOnPty, ShowsCodePageGlyphsInColour) {
    screen->Put(2, 1, "\x10\xb3\xc4\x82", 0x1F);
    screen->Flush();
    std::string out = pty.Take();
    EXPECT_TRUE(Has(out, "\u25BA\u2502\u2500\u00E9")) << out;
    EXPECT_TRUE(Has(out, "97")) << out;  // bright white
    EXPECT_TRUE(Has(out, "44")) << out;  // on blue
}

// Characters go out as UTF-8 with their marks; the right half of a
// double-width one is not sent on its own, and a change sends only itself.
TEST_F(TerminalScreenOnPty, SendsCharactersOfEveryScript) {
    screen->PutText(3, 1, "日本語 Привет cafe\u0301 \U0001F600", 0x1F);
    screen->Flush();
    std::string out = pty.Take();
    EXPECT_TRUE(Has(out, "日本語 Привет cafe\u0301 \U0001F600")) << out;
    screen->PutText(3, 3, "x", 0x1F);  // the left half of 本
    screen->Flush();
    std::string change = pty.Take();
    EXPECT_TRUE(Has(change, "x ")) << change;
    EXPECT_FALSE(Has(change, "語")) << change;
    EXPECT_LT(change.size(), 64u) << testing::PrintToString(change);
}

TEST_F(TerminalScreenOnPty, CursorShapesLookDifferent) {
    screen->SetCursorShape(CursorShape::Half);
    screen->Flush();
    std::string half = pty.Take();
    screen->SetCursorShape(CursorShape::Underline);
    screen->Flush();
    std::string underline = pty.Take();
    EXPECT_TRUE(Has(half, "\x1b[1 q")) << half;
    EXPECT_TRUE(Has(underline, "\x1b[3 q")) << underline;
    screen->SetCursorVisible(false);
    screen->Flush();
    EXPECT_TRUE(Has(pty.Take(), "\x1b[?25l"));
}

TEST_F(TerminalScreenOnPty, ACursorOutsideTheTerminalIsHidden) {
    screen->PlaceCursor(30, 1);
    screen->Flush();
    EXPECT_TRUE(Has(pty.Take(), "\x1b[?25l"));
}

bool LineMode(int fd) {
    termios modes{};
    return tcgetattr(fd, &modes) == 0 && (modes.c_lflag & ICANON) && (modes.c_lflag & ECHO);
}

TEST_F(TerminalScreenOnPty, SuspendGivesTheShellItsModesAndResumeRedrawsTheGrid) {
    screen->Put(3, 3, "kept", 0x07);
    screen->PlaceCursor(5, 7);
    screen->Flush();
    pty.Take();
    EXPECT_FALSE(LineMode(pty.Slave()));
    screen->Suspend();
    std::string out = pty.Take();
    EXPECT_TRUE(out.ends_with("\x1b[5;7H")) << testing::PrintToString(out);  // the program's cursor
    EXPECT_TRUE(LineMode(pty.Slave()));
    screen->Put(4, 4, "later", 0x07);
    screen->Flush();  // nothing is drawn while the shell has the terminal
    EXPECT_EQ(pty.Take(), "");
    screen->Resume();
    screen->Flush();  // the terminal is taken back when the program next shows itself
    std::string back = pty.Take();
    EXPECT_TRUE(Has(back, "\x1b[2J")) << testing::PrintToString(back);
    EXPECT_TRUE(Has(back, "kept")) << back;
    EXPECT_TRUE(Has(back, "later")) << back;
    EXPECT_FALSE(LineMode(pty.Slave()));
}

// An outside program may have died on the alternate screen, raw and in its
// colours: before anything is printed after it, the shell's modes and plain
// colours are back, and the terminal is on the shell's screen.
TEST_F(TerminalScreenOnPty, AfterAnOutsideProgramTheTerminalIsPutBackFirst) {
    screen->Flush();
    screen->Suspend();
    termios raw{};
    ASSERT_EQ(tcgetattr(pty.Slave(), &raw), 0);
    cfmakeraw(&raw);
    ASSERT_EQ(tcsetattr(pty.Slave(), TCSANOW, &raw), 0);
    pty.Take();
    screen->Resume();
    EXPECT_TRUE(LineMode(pty.Slave()));
    std::string out = pty.Take();
    EXPECT_TRUE(out.ends_with("\x1b(B\x1b[m")) << testing::PrintToString(out);
    EXPECT_TRUE(Has(out, "\x1b[?1049l")) << testing::PrintToString(out);
    EXPECT_TRUE(EndsOnTheShellsScreen(out)) << testing::PrintToString(out);
    screen->PrintLine(" - any key -");
    EXPECT_TRUE(pty.Take().ends_with(" - any key -\r\n"));
}

// What an outside program printed stays above lines printed after it, as for
// " - any key -" after an executed file.
TEST_F(TerminalScreenOnPty, LinesPrintedRightAfterAnOutsideProgramKeepItsOutput) {
    screen->Put(3, 3, "grid", 0x07);
    screen->Flush();
    screen->Suspend();
    screen->Resume();
    pty.Take();
    screen->PrintLine(" - any key -");
    std::string out = pty.Take();
    EXPECT_FALSE(Has(out, "\x1b[2J")) << testing::PrintToString(out);
    EXPECT_FALSE(Has(out, "grid")) << out;
    EXPECT_TRUE(Has(out, " - any key -")) << out;
    EXPECT_TRUE(LineMode(pty.Slave()));
    screen->Resume();
    screen->Flush();
    EXPECT_TRUE(Has(pty.Take(), "grid"));
    EXPECT_FALSE(LineMode(pty.Slave()));
}

TEST_F(TerminalScreenOnPty, PrintLineWritesGlyphsInShellModeAtTheCursor) {
    screen->Fill(1, 1, 25, 80, ' ', 0x07);
    screen->PlaceCursor(1, 1);
    screen->PrintLine(" - any key \xb3");
    std::string out = pty.Take();
    EXPECT_TRUE(out.ends_with("\x1b[1;1H - any key \u2502\r\n")) << testing::PrintToString(out);
    EXPECT_TRUE(LineMode(pty.Slave()));
}

TEST_F(TerminalScreenOnPty, LeavingShowsTheLastPictureAndRestoresTheCursor) {
    screen->SetCursorShape(CursorShape::Half);
    screen->Flush();
    pty.Take();
    screen->Put(25, 1, "last words", 0x07);
    screen->PlaceCursor(25, 1);
    screen.reset();
    std::string out = pty.Take();
    EXPECT_TRUE(Has(out, "last words")) << out;
    EXPECT_TRUE(Has(out, "\x1b[2 q")) << out;  // the terminal's own cursor style
    EXPECT_TRUE(out.ends_with("\x1b[25;1H")) << testing::PrintToString(out);
    EXPECT_FALSE(Has(out, "\x1b[?1049"));
    EXPECT_TRUE(LineMode(pty.Slave()));
}

// Bracketed paste is on while the program has the terminal and off whenever
// it lets go: for an outside program and at the end.
TEST_F(TerminalScreenOnPty, BracketedPasteIsOnOnlyWhileTheProgramHasTheTerminal) {
    const std::string on = "\x1b[?2004h";
    const std::string off = "\x1b[?2004l";
    EXPECT_TRUE(Has(first, on)) << testing::PrintToString(first);
    EXPECT_FALSE(Has(first, off));
    screen->Suspend();
    std::string handedOver = pty.Take();
    EXPECT_TRUE(Has(handedOver, off)) << testing::PrintToString(handedOver);
    EXPECT_FALSE(Has(handedOver, on));
    screen->Resume();
    screen->Flush();
    std::string back = pty.Take();
    EXPECT_TRUE(Has(back, on)) << testing::PrintToString(back);
    EXPECT_FALSE(Has(back, off));
    screen.reset();
    std::string ended = pty.Take();
    EXPECT_TRUE(Has(ended, off)) << testing::PrintToString(ended);
    EXPECT_FALSE(Has(ended, on));
}

TEST(TerminalScreen, AnUnknownTerminalLeavesAWorkingGrid) {
    Pty pty;
    ASSERT_TRUE(pty.Open());
    TerminalOptions options = pty.Options();
    options.Type = "no-such-terminal-type";
    TerminalScreen screen(options);
    EXPECT_FALSE(screen.Ready());
    screen.Put(1, 1, "x", 0x07);
    screen.Flush();
    screen.Suspend();
    screen.Resume();
    EXPECT_EQ(screen.At(1, 1).Char, 'x');
}
}  // namespace
