#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "platform/scripted_keyboard.h"

namespace {
std::vector<int> Then(std::vector<int> first, const std::vector<int>& after) {
    first.insert(first.end(), after.begin(), after.end());
    return first;
}

// A paste is one input for the reader that asks for pastes; every reader of
// single keys drops it whole.
TEST(Keyboard, APasteReachesOnlyAReaderThatAsksForIt) {
    ScriptedKeyboard keys(Then(ScriptedKeyboard::Paste("a dog"), {'x'}));
    KeyInput input = keys.ReadInput();
    EXPECT_TRUE(input.IsPaste());
    EXPECT_EQ(input.Pasted, "a dog");
    EXPECT_EQ(keys.ReadInput().Code, 'x');

    ScriptedKeyboard dropping(Then(ScriptedKeyboard::Paste("a dog"), {'y'}));
    EXPECT_EQ(dropping.ReadKey(), 'y');
    ScriptedKeyboard polled(Then(ScriptedKeyboard::Paste("a dog"), {'z'}));
    EXPECT_EQ(polled.PollKey(), 'z');
}

TEST(Keyboard, AWaitEndsForAPasteThatStaysPendingUntilDropped) {
    ScriptedKeyboard keys(Then(ScriptedKeyboard::Paste("kept"), {'k'}));
    EXPECT_TRUE(keys.WaitForKey(Keyboard::Timeout::zero()));
    EXPECT_EQ(keys.ReadInput().Pasted, "kept");
    EXPECT_EQ(keys.PollKey(), 'k');

    ScriptedKeyboard waited(Then(ScriptedKeyboard::Paste("gone"), {'g'}));
    EXPECT_TRUE(waited.WaitForKey(Keyboard::Timeout::zero()));
    EXPECT_EQ(waited.ReadKey(), 'g');

    ScriptedKeyboard discarded(Then(ScriptedKeyboard::Paste("gone"), {'h'}));
    EXPECT_TRUE(discarded.WaitForKey(Keyboard::Timeout::zero()));
    discarded.DiscardWaiting();
    EXPECT_EQ(discarded.ReadKey(), 'h');
}

// The keys of a burst are typed together: discarding drops the rest of it,
// never a key typed later.
TEST(ScriptedKeyboard, DiscardingDropsTheRestOfABurst) {
    ScriptedKeyboard keys(Then(ScriptedKeyboard::Burst({'a', 'b', 'c'}), {'d'}));
    EXPECT_EQ(keys.ReadKey(), 'a');
    keys.DiscardWaiting();
    EXPECT_EQ(keys.ReadKey(), 'd');
    keys.DiscardWaiting();
    EXPECT_TRUE(keys.Exhausted());
    EXPECT_EQ(keys.PollKey(), 0);
}
}  // namespace
