/*
 * Checks how text, status lines and cleared areas reach the cells of an in-memory screen, and how
 * the key waits treat keys typed before and during them. The alias makes ConsoleFixture the
 * fixture of most tests, which gives each a fresh Con, Screen, Keyboard and StatusLog. Tests about
 * 50 rows build a second console on a taller screen of their own but share the fixture's keyboard.
 * The length of a pause is measured on the simulated clock of ClockedKeyboard.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "console_fixture.h"
#include "platform/clock.h"
#include "platform/key_codes.h"
#include "screen/screen_writer.h"

using ScreenWriter = ConsoleFixture;

namespace {

// The keyboard's own clock runs only while the program waits on it, so a
// pause is measured in the time it asked for. One key is pressed at a set
// moment of that clock.
class ClockedKeyboard : public Keyboard {
public:
    explicit ClockedKeyboard(Timeout pressedAt) : pressedAt_(pressedAt) {}
    // The sum of the waits asked for so far, or the moment of the key press once that has ended a
    // wait.
    Timeout Elapsed{0};
    bool AskedForever = false;

protected:
    int Arrive(Timeout timeout) override {
        // Answering Esc lets a caller that waits without limit return, so the test can fail on the
        // flag instead of hanging.
        if (timeout == Forever) {
            AskedForever = true;
            return Key::Esc;
        }
        // The key arrives if its moment falls inside this wait. With the key at 300 ms and 250 ms
        // gone, a wait of 50 ms or more returns it, and the clock stops at 300 ms rather than at
        // the end of the wait.
        if (!pressed_ && pressedAt_ - Elapsed <= timeout) {
            pressed_ = true;
            Elapsed = pressedAt_;
            return 'N';
        }
        Elapsed += timeout;
        return 0;
    }

private:
    Timeout pressedAt_;
    // Makes the key arrive once; later waits run out in full.
    bool pressed_ = false;
};

}  // namespace

TEST(PadCut, MakesTextExactlyTheWidth) {
    struct Case {
        const char* text;
        int width;
        const char* expected;
    };
    // Text as long as the width or longer is cut, and a width of zero or less gives an empty
    // string.
    const Case cases[] = {
        {"abc", 5, "abc  "}, {"abcd", 5, "abcd "}, {"abcdef", 5, "abcde"},
        {"abc", 0, ""},      {"", 3, "   "},       {"abc", -2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PadCut(c.text, c.width), c.expected) << c.text << "/" << c.width;
}

TEST_F(ScreenWriter, EmptyTextLeavesTheScreenAlone) {
    VPRINT(Con, "x", 3, 3, 0x1F);
    VPRINT(Con, "", 3, 3, 0x70);
    EXPECT_EQ(Screen.At(3, 3), (Cell{'x', 0x1F}));
}

TEST_F(ScreenWriter, ControlCharactersAreStoredAsGlyphs) {
    // The control character is a string of its own because "\x10ab" would be read as one long hex
    // escape: a and b are hex digits too.
    VPRINT(Con, std::string(1, '\x10') + "ab", 2, 1, 0x1E);
    EXPECT_EQ(Screen.At(2, 1), (Cell{16, 0x1E}));
    // RowGlyphs returns UTF-8: the triangle takes three bytes, so five bytes are three glyphs.
    EXPECT_EQ(Screen.RowGlyphs(2).substr(0, 5), "\u25BAab");
    EXPECT_EQ(Screen.At(2, 4), Cell{});
}

TEST_F(ScreenWriter, ShortStatusReplacesALongerOne) {
    ShowStatus(Con, std::string(60, 'x'));
    ShowStatus(Con, "not found");
    EXPECT_EQ(Screen.RowText(25), PadCut("not found", 80));
    for (int column = 1; column <= 80; ++column) EXPECT_EQ(Screen.At(25, column).Attr, 0x1F);
    EXPECT_EQ(StatusLog.back(), "not found");
}

TEST_F(ScreenWriter, StatusLineFollowsTheLayoutAndColours) {
    MemoryScreen tall(50, 80);
    Console con{tall, Keyboard};
    con.FiftyLineMode = true;
    con.NormalColour = 0x07;
    // Marks the upper 25 rows, so a status line written to row 25 in spite of FiftyLineMode would
    // show.
    tall.Fill(1, 1, 25, 80, '#', 0x1F);
    ShowStatus(con, "hello");
    EXPECT_EQ(tall.RowText(50), PadCut("hello", 80));
    EXPECT_EQ(tall.At(50, 1).Attr, 0x07);
    EXPECT_EQ(tall.At(50, 80).Attr, 0x07);
    EXPECT_EQ(tall.RowText(25), std::string(80, '#'));
}

TEST_F(ScreenWriter, LongStatusStaysInItsRow) {
    MemoryScreen tall(50, 80);
    Console con{tall, Keyboard};
    // The observer feeds StatusLog, so the second console reports to the same log.
    con.StatusObserver = Con.StatusObserver;
    tall.Fill(26, 1, 26, 80, '#', 0x07);
    // 81 characters for 80 columns. FiftyLineMode is off, so the line goes to row 25 and a spilled
    // z would land in row 26. The observer still gets the whole text.
    ShowStatus(con, std::string(79, 'x') + "yz");
    EXPECT_EQ(tall.RowText(25), std::string(79, 'x') + "y");
    EXPECT_EQ(tall.RowText(26), std::string(80, '#'));
    ASSERT_FALSE(StatusLog.empty());
    EXPECT_EQ(StatusLog.back(), std::string(79, 'x') + "yz");
}

TEST_F(ScreenWriter, ClearBoxIncludesAllFourBounds) {
    Screen.Fill(1, 1, 25, 80, '#', 0x07);
    // The bounds are top, left, bottom, right. The checks take two opposite corners and then the
    // cells just above, to the right of and below the box.
    ClearBox(Con, 2, 3, 4, 5, 0x1F);
    EXPECT_EQ(Screen.At(2, 3), (Cell{' ', 0x1F}));
    EXPECT_EQ(Screen.At(4, 5), (Cell{' ', 0x1F}));
    EXPECT_EQ(Screen.At(1, 3).Char, '#');
    EXPECT_EQ(Screen.At(4, 6).Char, '#');
    EXPECT_EQ(Screen.At(5, 5).Char, '#');
}

TEST_F(ScreenWriter, ClearScreenBlanksEveryRowAndHomesTheCursor) {
    MemoryScreen tall(50, 80);
    Console con{tall, Keyboard};
    tall.Fill(1, 1, 50, 80, '#', 0x1F);
    tall.PlaceCursor(30, 9);
    ClearScreen(con);
    EXPECT_EQ(tall.At(50, 80), (Cell{' ', 0x07}));
    EXPECT_EQ(tall.CursorRow(), 1);
    EXPECT_EQ(tall.CursorColumn(), 1);
}

TEST_F(ScreenWriter, WaitKeyTakesAKeyTypedAhead) {
    Keyboard.QueueKeys({'x', 'y'});
    EXPECT_EQ(WaitKey(Con), 'x');
    EXPECT_EQ(WaitKey(Con), 'y');
}

TEST_F(ScreenWriter, BriefPauseDropsOldKeysAndKeepsTheOneThatEndsIt) {
    Keyboard.QueueKeys({'a', 'b'});  // typed before the pause: dropped
    Keyboard.Type('N');              // pressed during the pause: kept
    BriefPause(Con);
    EXPECT_EQ(Keyboard.PollKey(), 'N');
    EXPECT_EQ(Keyboard.PollKey(), 0);
}

TEST(BriefPause, WaitsAboutASecondOfTheClockUnlessAKeyEndsItEarly) {
    using namespace std::chrono_literals;
    // A key after an hour comes too late to matter, so that case measures the full pause; the
    // other two must end it at the very moment of the key.
    for (Keyboard::Timeout pressedAt : {Keyboard::Timeout(1h), Keyboard::Timeout(300ms), ClockTick}) {
        MemoryScreen screen(25, 80);
        ClockedKeyboard keys(pressedAt);
        Console con(screen, keys);
        BriefPause(con);
        EXPECT_FALSE(keys.AskedForever);
        if (pressedAt == 1h) {
            EXPECT_GE(keys.Elapsed, 900ms);
            EXPECT_LE(keys.Elapsed, 1100ms);
            EXPECT_EQ(keys.PollKey(), 0);
        } else {
            EXPECT_EQ(keys.Elapsed, pressedAt) << "the key ends the pause at once";
            EXPECT_EQ(keys.PollKey(), 'N') << "the key stays for the next command";
        }
    }
}

TEST_F(ScreenWriter, BriefPauseWithoutAKeyEndsByItself) {
    BriefPause(Con);
    EXPECT_EQ(Keyboard.Overruns(), 0);
}
