/*
 * Checks what Keyboard makes of input that comes through a pipe: single keys, polling and whole
 * lines. A closed writing end lets a test see the end of input, while one left open shows that
 * polling returns although nothing has come.
 */
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "formatter/keyboard.h"

namespace {

// A pipe holding `bytes`, its writing end closed, as a script would give them.
class ScriptInput {
public:
    explicit ScriptInput(const std::string& bytes) {
        EXPECT_EQ(pipe(fds_), 0);
        // Nothing reads the pipe yet, so the bytes must fit in its buffer or this write would
        // block.
        EXPECT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(fds_[1]);
    }
    ~ScriptInput() { close(fds_[0]); }
    int Fd() const { return fds_[0]; }

private:
    int fds_[2] = {-1, -1};
};

TEST(PlixKeyboard, PipedBytesAreKeys) {
    ScriptInput input("y\n\x1b[A");
    Keyboard keys(input.Fd());
    EXPECT_FALSE(keys.IsTerminal());
    EXPECT_EQ(keys.WaitKey(), 'y');
    EXPECT_EQ(keys.WaitKey(), EnterKey);
    // Without a terminal the bytes of an arrow key stay three separate keys.
    EXPECT_EQ(keys.WaitKey(), EscKey);
    EXPECT_EQ(keys.WaitKey(), '[');
    EXPECT_EQ(keys.WaitKey(), 'A');
    EXPECT_EQ(keys.WaitKey(), EndOfInput);
    EXPECT_EQ(keys.WaitKey(), EndOfInput);
}

TEST(PlixKeyboard, PollNeverWaits) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    Keyboard keys(fds[0]);
    EXPECT_EQ(keys.PollKey(), NoKey);
    ASSERT_EQ(write(fds[1], "\x1b", 1), 1);
    keys.Discard();
    // Discard has left the piped Esc in place.
    EXPECT_EQ(keys.PollKey(), EscKey);
    EXPECT_EQ(keys.PollKey(), NoKey);
    close(fds[1]);
    // Polling reports a closed pipe as NoKey, not as EndOfInput.
    EXPECT_EQ(keys.PollKey(), NoKey);
    close(fds[0]);
}

TEST(PlixKeyboard, LinesUpToEnter) {
    ScriptInput input("12\r\n-3\nrest");
    Keyboard keys(input.Fd());
    std::string line;
    EXPECT_TRUE(keys.ReadLine(line));
    EXPECT_EQ(line, "12");
    EXPECT_TRUE(keys.ReadLine(line));
    EXPECT_EQ(line, "-3");
    // A last line without Enter still counts; false comes only once nothing is left.
    EXPECT_TRUE(keys.ReadLine(line));
    EXPECT_EQ(line, "rest");
    EXPECT_FALSE(keys.ReadLine(line));
    EXPECT_EQ(line, "");
}

}  // namespace
