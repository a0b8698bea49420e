#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "key_burst.h"
#include "platform/key_codes.h"
#include "platform/screen.h"
#include "platform/terminal_keyboard.h"
#include "raw_pty.h"

namespace {
// Before a message that must be seen, what the user typed ahead is dropped:
// the keys already read from the terminal and those still waiting in it,
// which arrived in many writes and take more than one read to drain.
TEST(TerminalKeyboardDiscard, KeysStillWaitingInTheTerminalAreDroppedToo) {
    RawPty pty;
    ASSERT_TRUE(pty.Open());
    MemoryScreen screen;
    TerminalKeyboard keys(&screen, pty.Slave());
    ASSERT_TRUE(pty.Type("ab"));
    ASSERT_TRUE(keys.WaitForKey(std::chrono::seconds(10)));

    KeyBurst ahead = MakeKeyBurst(800);
    ASSERT_GT(ahead.Bytes.size(), 1500u);
    ASSERT_LT(ahead.Bytes.size(), 3500u) << "more than the terminal holds unread";
    for (std::size_t at = 0; at < ahead.Bytes.size(); at += 61)
        ASSERT_TRUE(pty.Type(std::string_view(ahead.Bytes).substr(at, 61)));
    ASSERT_TRUE(pty.WaitUnread(static_cast<int>(ahead.Bytes.size())));

    keys.DiscardWaiting();
    ASSERT_TRUE(pty.Type("q"));
    EXPECT_EQ(keys.ReadKey(), 'q');
    EXPECT_EQ(keys.PollKey(), 0);
}
}  // namespace
