/*
 * Checks the view engine call by call: which lines a key brings into the window, how a row is
 * drawn, and what is left in the shared state. Open makes the first call, which opens the file and
 * draws it; each Press after that passes one key on the same state and buffer. TopLine is the
 * number of the line on row 1, made negative once the end of the file is in the window. A final
 * line feed is followed by an empty last line, and that line counts as the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "drive.h"
#include "platform/key_codes.h"
#include "platform/screen.h"
#include "platform/scripted_keyboard.h"
#include "viewer/view_engine.h"

namespace {

// The engine on a 25-row memory screen over one file of a temporary drive.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() : con(screen, keys) { state.Colour = 0x1F; }

    void Open(const std::string& content) {
        drive.Write("f.txt", content);
        path = drive.Path("f.txt");
        Press(0);
    }
    void Press(int k) {
        // The engine takes the key by reference and leaves in it the next key waiting, or 0, so a
        // test can pass it back in.
        key = k;
        ViewEngine(con, path, key, mode, state, buffer);
    }
    std::string Row(int row) const { return screen.RowText(row); }
    static std::string Padded(const std::string& text) {
        // The text may be at most 80 bytes long, since the subtraction is unsigned.
        return text + std::string(80 - text.size(), ' ');
    }
    static std::string Lines(int count, const char* prefix = "line ") {
        std::string text;
        // Every line ends in a line feed, so the file has an empty line after line `count`.
        for (int i = 1; i <= count; ++i) text += prefix + std::to_string(i) + "\n";
        return text;
    }

    Drive drive;
    MemoryScreen screen{25, 80};
    ScriptedKeyboard keys;
    Console con;
    std::string path;
    ViewState state;
    ViewBuffer buffer;
    int key = 0;
    int mode = ViewMode::Open;
};

TEST_F(EngineTest, PageSizedFileFitsAndOneDownShowsTheEmptyLastLine) {
    // The 24 lines fill rows 1 to 24 and the empty last line would need a 25th, so TopLine stays
    // positive until Down brings it in.
    Open(Lines(24));
    EXPECT_EQ(Row(1), Padded("line 1"));
    EXPECT_EQ(Row(24), Padded("line 24"));
    EXPECT_EQ(state.TopLine, 1) << "the whole window is full, the end is not in it";
    Press(Key::Down);
    EXPECT_EQ(Row(1), Padded("line 2"));
    EXPECT_EQ(Row(23), Padded("line 24"));
    EXPECT_EQ(Row(24), Padded(""));
    EXPECT_EQ(state.TopLine, -2);
    Press(Key::Down);
    EXPECT_EQ(state.TopLine, -2) << "at the end, Down does nothing";
}

TEST_F(EngineTest, EndLeavesTheLastLineOnTheSecondToLastRow) {
    Open(Lines(1000));
    Press(Key::End);
    EXPECT_EQ(Row(23), Padded("line 1000"));
    EXPECT_EQ(Row(24), Padded(""));
    EXPECT_EQ(state.TopLine, -978);
    EXPECT_EQ(Row(1), Padded("line 978"));
}

TEST_F(EngineTest, EndWithoutFinalLineFeedPutsTheLastLineOnTheSecondToLastRow) {
    Open(Lines(99) + "last");
    Press(Key::End);
    EXPECT_EQ(Row(23), Padded("last"));
    EXPECT_EQ(state.TopLine, -78);
}

TEST_F(EngineTest, PageDownNearTheEndStopsLikeEnd) {
    Open(Lines(48));
    Press(Key::PgDn);
    EXPECT_EQ(Row(24), Padded("line 48"));
    EXPECT_EQ(state.TopLine, 25) << "a full window does not hold the end";
    Press(Key::PgDn);
    EXPECT_EQ(Row(23), Padded("line 48")) << "the second-to-last page does not move a full page";
    EXPECT_EQ(Row(24), Padded(""));
    EXPECT_EQ(state.TopLine, -26);
    Press(Key::PgDn);
    EXPECT_EQ(state.TopLine, -26);
}

TEST_F(EngineTest, PageDownMovesByTheWindowHeight) {
    Open(Lines(100));
    Press(Key::PgDn);
    EXPECT_EQ(Row(1), Padded("line 25"));
    EXPECT_EQ(state.TopLine, 25);
    Press(Key::PgUp);
    EXPECT_EQ(state.TopLine, 1);
}

TEST_F(EngineTest, WholeFileInTheWindowStaysAtTheTop) {
    Open(Lines(5));
    EXPECT_EQ(state.TopLine, -1);
    Press(Key::End);
    Press(Key::PgDn);
    EXPECT_EQ(Row(1), Padded("line 1"));
    EXPECT_EQ(Row(6), Padded(""));
}

TEST_F(EngineTest, LongLineShowsEightyCharactersAndScrollsSideways) {
    std::string longLine;
    for (int i = 0; i < 120; ++i) longLine += static_cast<char>('A' + i % 26);
    Open(longLine + "\nshort\n");
    EXPECT_EQ(Row(1), longLine.substr(0, 80));
    EXPECT_EQ(Row(2), Padded("short"));
    Press(Key::Right);
    Press(Key::Right);
    EXPECT_EQ(Row(1), longLine.substr(2, 80));
    EXPECT_EQ(Row(2), Padded("ort"));
    // Five steps back from a shift of 2 must stop at 0.
    for (int i = 0; i < 5; ++i) Press(Key::Left);
    EXPECT_EQ(state.HorizontalOffset, 0);
    EXPECT_EQ(Row(2), Padded("short"));
}

TEST_F(EngineTest, RowDrawing) {
    // Columns are counted before the shift is taken off. In "ab\tc" the tab fills columns 2 to 7
    // and c lands in column 8, so a shift of 3 leaves five blanks and c. In "abcd\rxyz" with a
    // shift of 1, "bcd" is drawn first; after the carriage return x is skipped and "yz" covers
    // "bc", giving "yzd".
    struct Case {
        const char* name;
        std::string content;
        int shift;
        std::string row1;
    } cases[] = {
        {"carriage return overwrites from the left", "AB\rX\n", 0, "XB"},
        {"CR LF line ends show nothing", "ab\r\ncd\r\n", 0, "ab"},
        {"tabs stop every 8 columns", "a\tb\tc\n", 0, "a       b       c"},
        {"a tab at a stop moves a whole stop", "12345678\tx\n", 0, "12345678        x"},
        {"a tab counts its columns under the shift", "\tab\n", 7, " ab"},
        {"a tab cut by the left edge leaves its blanks", "ab\tc\n", 3, "     c"},
        {"NUL and escape are placed", std::string("a\0\x1b", 3) + "\n", 0, std::string("a\0\x1b", 3)},
        {"skipping counts a carriage return", "ab\rcdef\n", 2, "ef"},
        {"a short line under the shift stays blank", "ab\nxyz\n", 3, ""},
        {"after CR the skip starts again", "abcd\rxyz\n", 1, "yzd"},
        {"a full row ignores the rest and its CRs", std::string(80, 'a') + "\rbb\n", 0,
         std::string(80, 'a')},
    };
    for (const Case& c : cases) {
        Drive fresh;
        fresh.Write("f.txt", c.content);
        path = fresh.Path("f.txt");
        mode = ViewMode::Open;
        Press(0);
        // The shift is set directly and the window drawn without a key, so the case tests the
        // drawing alone.
        state.HorizontalOffset = c.shift;
        DrawWindow(con, state, buffer);
        EXPECT_EQ(Row(1), Padded(c.row1)) << c.name;
        Press(0);
        // The cases share one buffer, so this file is closed before the next one is opened.
        mode = ViewMode::Close;
        Press(0);
    }
}

TEST_F(EngineTest, LinesAfterABareLineFeedStartInTheFirstColumn) {
    // Without a return to column 1 at the line feed, "two" would start under the end of "one".
    Open("one\ntwo\nthree\n");
    EXPECT_EQ(Row(2), Padded("two"));
    EXPECT_EQ(Row(3), Padded("three"));
}

TEST_F(EngineTest, EveryWindowCellTakesTheColour) {
    Open("x\n");
    for (int r = 1; r <= 24; ++r)
        for (int c = 1; c <= 80; ++c) ASSERT_EQ(screen.At(r, c).Attr, 0x1F) << r << "," << c;
}

TEST_F(EngineTest, EmptyFileIsABlankWindowAtItsEnd) {
    // The screen is filled with 'x' first, so a row the engine failed to blank would show.
    screen.Fill(1, 1, 25, 80, 'x', 0x07);
    Open("");
    for (int r = 1; r <= 24; ++r) EXPECT_EQ(Row(r), Padded("")) << r;
    EXPECT_EQ(state.TopLine, -1);
    Press(Key::End);
    Press(Key::Down);
    EXPECT_EQ(state.TopLine, -1);
}

TEST_F(EngineTest, HomeReadsTheStartAgain) {
    // The file is long enough for End to move the buffer off its start, so Home has to read the
    // first bytes again.
    Open(Lines(20000));
    Press(Key::End);
    EXPECT_NE(buffer.Start(), 0);
    Press(Key::Right);
    Press(Key::Home);
    EXPECT_EQ(buffer.Start(), 0);
    EXPECT_EQ(state.TopLine, 1);
    EXPECT_EQ(state.HorizontalOffset, 0);
    EXPECT_EQ(Row(1), Padded("line 1"));
}

TEST_F(EngineTest, GotoOffsetBringsTheLineOfThatByteToTheTop) {
    Open(Lines(5000));
    std::string data = Lines(5000);
    auto target = static_cast<std::int64_t>(data.find("line 3000\n") + 3);
    state.GotoOffset = target;
    Press(0);
    EXPECT_EQ(Row(1), Padded("line 3000"));
    EXPECT_EQ(state.TopLine, 3000);
    EXPECT_EQ(state.GotoOffset, 0) << "the request is cleared";
    state.GotoOffset = static_cast<std::int64_t>(data.find("line 12\n"));
    Press(0);
    EXPECT_EQ(Row(1), Padded("line 12"));
    EXPECT_EQ(state.TopLine, 12);
}

TEST_F(EngineTest, GotoOffsetDoesNotGoDownOnceTheEndIsInTheWindow) {
    Open(Lines(40));
    Press(Key::End);
    std::int64_t top = state.TopOffset;
    state.GotoOffset = top + 20;
    Press(0);
    EXPECT_EQ(state.TopOffset, top);
}

TEST_F(EngineTest, KeysAreReadWithoutWaitingAndOthersAreHandedBack) {
    keys.Type(Key::Down);
    Open(Lines(100));
    EXPECT_EQ(key, 0) << "opening reads no key";
    // This call only fetches the waiting Down and hands it back; the next call, given that key,
    // moves the window.
    Press(0);
    EXPECT_EQ(key, Key::Down);
    Press(key);
    EXPECT_EQ(state.TopLine, 2);
    EXPECT_EQ(key, 0) << "no key waiting";
    keys.Type('f');
    Press(0);
    EXPECT_EQ(key, 'f');
    Press(key);
    EXPECT_EQ(state.TopLine, 2) << "an ordinary key moves nothing";
    EXPECT_EQ(keys.Overruns(), 0);
}

TEST_F(EngineTest, OtherExtendedKeysMoveNothing) {
    Open(Lines(100));
    for (int k : {-74, -76, -78, Key::F1, Key::Ins}) Press(k);
    EXPECT_EQ(state.TopLine, 1);
    EXPECT_EQ(state.HorizontalOffset, 0);
}

TEST_F(EngineTest, MissingFileLeavesTheEngineClosedAndTheScreenAlone) {
    screen.Fill(1, 1, 25, 80, 'x', 0x07);
    path = drive.Path("none.txt");
    Press(0);
    EXPECT_FALSE(buffer.IsOpen());
    EXPECT_EQ(mode, ViewMode::Open);
    EXPECT_EQ(Row(1), std::string(80, 'x'));
    EXPECT_EQ(keys.Overruns(), 0);
}

TEST_F(EngineTest, CloseModeClosesTheFile) {
    Open("a\n");
    mode = ViewMode::Close;
    Press(0);
    EXPECT_FALSE(buffer.IsOpen());
}

TEST_F(EngineTest, FiftyLineWindowUsesFortyNineRows) {
    MemoryScreen tall(50, 80);
    Console tallCon(tall, keys);
    state.BottomRow = 49;
    drive.Write("f.txt", Lines(200));
    path = drive.Path("f.txt");
    ViewEngine(tallCon, path, key, mode, state, buffer);
    EXPECT_EQ(tall.RowText(49), Padded("line 49"));
    key = Key::End;
    ViewEngine(tallCon, path, key, mode, state, buffer);
    EXPECT_EQ(tall.RowText(48), Padded("line 200"));
}

}  // namespace
