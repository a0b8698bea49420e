#include "platform/terminal_keyboard.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <string_view>
#include <termios.h>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "key_burst.h"
#include "raw_pty.h"
#include "platform/key_codes.h"
#include "platform/screen.h"

namespace {
// A memory screen that counts the flushes a keyboard asks for.
class CountingScreen : public MemoryScreen {
public:
    void Flush() override { ++Flushes; }
    int Flushes = 0;
};

// A pipe stands in for the terminal: the test types into one end.
class Pipe {
public:
    Pipe() { EXPECT_EQ(pipe2(fds_, O_CLOEXEC), 0); }
    ~Pipe() {
        CloseWriter();
        close(fds_[0]);
    }
    int Reader() const { return fds_[0]; }
    void Type(std::string_view bytes) const {
        ASSERT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void CloseWriter() {
        if (fds_[1] >= 0) close(fds_[1]);
        fds_[1] = -1;
    }

private:
    int fds_[2] = {-1, -1};
};

class TerminalKeyboardTest : public testing::Test {
protected:
    Pipe input;
    CountingScreen screen;
    TerminalKeyboard keys{&screen, input.Reader()};
};

TEST_F(TerminalKeyboardTest, ReadsAndDecodesTypedBytes) {
    input.Type("\x1b[Ax\xc3\xa9\r");
    EXPECT_EQ(keys.ReadKey(), Key::Up);
    EXPECT_EQ(keys.ReadKey(), 'x');
    EXPECT_EQ(keys.ReadKey(), 130);
    EXPECT_EQ(keys.ReadKey(), Key::Enter);
}

TEST_F(TerminalKeyboardTest, FlushesTheScreenBeforeWaiting) {
    EXPECT_EQ(keys.PollKey(), 0);
    EXPECT_GE(screen.Flushes, 1);
}

TEST_F(TerminalKeyboardTest, PollWithNothingTypedReturnsNoKey) {
    EXPECT_EQ(keys.PollKey(), 0);
    EXPECT_FALSE(keys.WaitForKey(std::chrono::milliseconds(5)));
}

TEST_F(TerminalKeyboardTest, LoneEscIsAKeyOnceTheInputIsQuiet) {
    input.Type("\x1b");
    EXPECT_EQ(keys.ReadKey(), Key::Esc);
}

TEST_F(TerminalKeyboardTest, EscapeSequenceSplitAcrossReadsStaysOneKey) {
    input.Type("\x1b[");
    EXPECT_EQ(keys.PollKey(), 0);  // not yet decided: more may come
    input.Type("6~");
    EXPECT_EQ(keys.ReadKey(), Key::PgDn);
}

TEST_F(TerminalKeyboardTest, WaitForKeyLeavesTheKeyPending) {
    input.Type("\x1bOP");
    EXPECT_TRUE(keys.WaitForKey(std::chrono::milliseconds(100)));
    EXPECT_EQ(keys.PollKey(), Key::F1);
    EXPECT_EQ(keys.PollKey(), 0);
}

TEST_F(TerminalKeyboardTest, DiscardDropsWhatIsAlreadyTyped) {
    input.Type("abc\x1b[1");
    EXPECT_TRUE(keys.WaitForKey(std::chrono::milliseconds(100)));
    keys.DiscardWaiting();
    // The cut sequence is dropped once nothing more has come for a while; a
    // "d" typed at once would have ended it instead.
    EXPECT_FALSE(keys.WaitForKey(EscTimeout * 3));
    input.Type("d");
    EXPECT_EQ(keys.ReadKey(), 'd');
}

TEST_F(TerminalKeyboardTest, QueuedKeysComeBeforeTypedOnes) {
    input.Type("t");
    keys.QueueKeys({Key::Down, 'q'});
    EXPECT_EQ(keys.ReadKey(), Key::Down);
    EXPECT_EQ(keys.ReadKey(), 'q');
    EXPECT_EQ(keys.ReadKey(), 't');
}

// The keys read by a child process given `limit` to read them: a keyboard
// that never answers fails the test instead of hanging the suite.
std::vector<int> KeysWithin(Keyboard& keys, std::size_t count, std::chrono::seconds limit) {
    int result[2];
    if (pipe2(result, O_CLOEXEC) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        for (std::size_t i = 0; i < count; ++i) {
            int key = keys.ReadKey();
            if (write(result[1], &key, sizeof key) != sizeof key) _exit(1);
        }
        _exit(0);
    }
    close(result[1]);
    std::string bytes;
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (child > 0 && bytes.size() < count * sizeof(int)) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{result[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) == 0) break;
        char chunk[64];
        ssize_t n = read(result[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    if (child > 0) kill(child, SIGKILL), waitpid(child, nullptr, 0);
    close(result[0]);
    std::vector<int> got(bytes.size() / sizeof(int));
    std::memcpy(got.data(), bytes.data(), got.size() * sizeof(int));
    return got;
}

TEST_F(TerminalKeyboardTest, EndedInputAnswersEscSoNoLoopHangs) {
    input.Type("z");
    input.CloseWriter();
    EXPECT_EQ(KeysWithin(keys, 3, std::chrono::seconds(10)), (std::vector<int>{'z', Key::Esc, Key::Esc}))
        << "what the keyboard answered within ten seconds";
}

TEST_F(TerminalKeyboardTest, KeysDiscardedMidSequenceLeaveNoTail) {
    input.Type("x\x1b[");
    EXPECT_TRUE(keys.WaitForKey(std::chrono::milliseconds(100)));
    keys.DiscardWaiting();
    input.Type("Dq");
    EXPECT_EQ(keys.ReadKey(), 'q');
}

TEST_F(TerminalKeyboardTest, APasteIsOneInputAndKeysReadersDropIt) {
    input.Type("\x1b[200~a dog\r\x1b[201~x\x1b[200~keep");
    input.Type(" all\x1b[201~");
    KeyInput paste = keys.ReadInput();
    EXPECT_TRUE(paste.IsPaste());
    EXPECT_EQ(paste.Pasted, "a dog\r");
    EXPECT_EQ(keys.ReadInput().Code, 'x');
    EXPECT_EQ(keys.ReadInput().Pasted, "keep all");
    input.Type("\x1b[200~dropped\x1b[201~y");
    EXPECT_EQ(keys.ReadKey(), 'y');
}

// The terminal writes a long paste as fast as it is read, in many reads; a
// pause longer than the lone-Esc timeout within it does not end it.
TEST_F(TerminalKeyboardTest, APasteArrivingInPartsStaysWhole) {
    std::thread writer([this] {
        input.Type("\x1b[200~first half, ");
        std::this_thread::sleep_for(EscTimeout * 4);
        input.Type("second half\x1b[201~z");
    });
    KeyInput paste = keys.ReadInput();
    writer.join();
    EXPECT_EQ(paste.Pasted, "first half, second half");
    EXPECT_EQ(keys.ReadKey(), 'z');
}

TEST_F(TerminalKeyboardTest, DiscardDropsAPasteUnderWayWithItsRest) {
    input.Type("\x1b[200~part one");
    EXPECT_FALSE(keys.WaitForKey(std::chrono::milliseconds(0)));
    keys.DiscardWaiting();
    input.Type(" part two\x1b[201~q");
    EXPECT_EQ(keys.ReadKey(), 'q');
}

// The program is busy between keys now and then, longer than the lone-Esc
// timeout: a sequence cut by a read must still come out whole.
TEST(TerminalKeyboardBurst, ABurstInOneWriteGivesExactlyTheKeysSent) {
    RawPty pty;
    ASSERT_TRUE(pty.Open());
    CountingScreen screen;
    TerminalKeyboard keys(&screen, pty.Slave());
    KeyBurst burst = MakeKeyBurst(2000);
    pty.Send(burst.Bytes);
    std::vector<int> got;
    while (got.size() < burst.Keys.size()) {
        if (got.size() % 150 == 1) std::this_thread::sleep_for(EscTimeout * 2);
        got.push_back(keys.ReadKey());
        if (got.back() != burst.Keys[got.size() - 1]) break;
    }
    EXPECT_EQ(got, burst.Keys);
    EXPECT_EQ(keys.PollKey(), 0);
}

// While the terminal is the shell's (" - any key -"), a paste is not marked
// and arrives as keys: the first answers, the others are dropped.
TEST(TerminalKeyboardInShellMode, AKeyTakesTheKeysThatCameWithItAlong) {
    RawPty pty;
    ASSERT_TRUE(pty.Open());
    termios mode{};
    ASSERT_EQ(tcgetattr(pty.Slave(), &mode), 0);
    mode.c_lflag |= ICANON | ECHO;
    ASSERT_EQ(tcsetattr(pty.Slave(), TCSANOW, &mode), 0);
    CountingScreen screen;
    TerminalKeyboard keys(&screen, pty.Slave());
    pty.Send("kad");
    EXPECT_EQ(keys.ReadKey(), 'k');
    EXPECT_EQ(keys.PollKey(), 0);
    ASSERT_EQ(tcgetattr(pty.Slave(), &mode), 0);
    EXPECT_TRUE(mode.c_lflag & ICANON);
}

TEST(TerminalKeyboardWake, AWakeUpFlushesTheScreenAndKeepsWaiting) {
    Pipe input;
    Pipe wake;
    CountingScreen screen;
    TerminalKeyboard keys(&screen, input.Reader(), wake.Reader());
    wake.Type("w");
    EXPECT_FALSE(keys.WaitForKey(std::chrono::milliseconds(20)));
    EXPECT_GE(screen.Flushes, 2);  // before the wait, and for the wake-up
    input.Type("k");
    EXPECT_EQ(keys.ReadKey(), 'k');
}
}  // namespace
