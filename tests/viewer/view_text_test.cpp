/*
 * Checks which glyphs the first window row shows for UTF-8 text, for bytes that are not UTF-8, and
 * for characters cut by a screen edge or a read boundary. FirstRow does the common work: it writes
 * the content to a fresh drive, opens it in an engine, moves and shifts the view, and returns the
 * top row. The tables compare that with the expected text, padded by Row to 80 columns.
 */
#include <gtest/gtest.h>

#include <string>

#include "drive.h"
#include "platform/key_codes.h"
#include "view_engine_driver.h"

namespace {

std::string Lines(int first, int last) {
    std::string text;
    for (int i = first; i <= last; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

// The text filling the rest of an 80-column row with blanks, `columns` being
// the columns `text` takes.
std::string Row(const std::string& text, int columns) {
    // Columns are passed in because bytes do not give them: three wide characters are 9 bytes but
    // 6 columns, leaving 74 blanks. More than 80 would turn negative and become a huge size.
    return text + std::string(static_cast<std::size_t>(80 - columns), ' ');
}

// The first row of the window over `content`, the line shifted by `shift` columns.
std::string FirstRow(const std::string& content, int shift = 0, std::int64_t top = 0) {
    Drive drive;
    drive.Write("f.txt", content);
    Engine engine(24, drive.Path("f.txt"));
    engine.Press(0);
    if (top > 0) engine.Goto(top);
    // The shift is set directly in the state, so the window must be drawn again before the row is
    // read.
    engine.State.HorizontalOffset = shift;
    DrawWindow(engine.Con, engine.State, engine.Buffer);
    return engine.Screen.RowGlyphs(1);
}

struct Case {
    const char* what;
    std::string content;
    int shift;
    std::string shown;
    int columns;
};

TEST(ViewText, TextInAnyScriptAndCodePageBytes) {
    // Some literals are split because a hex escape would swallow a following b or e. After a wide
    // character the tab runs from column 2 to 8, so x makes 9 columns. The x written over the left
    // half of a wide character leaves a blank for its right half, and the next character stays in
    // place.
    const Case cases[] = {
        {"cyrillic", "Привет, мир!\n", 0, "Привет, мир!", 12},
        {"latin composed", "caf\xC3\xA9\n", 0, "café", 4},
        {"combining mark joins its letter", "cafe\xCC\x81!\n", 0, "cafe\xCC\x81!", 5},
        {"wide characters", "日本語\n", 0, "日本語", 6},
        {"emoji", "\xF0\x9F\x98\x80!\n", 0, "\xF0\x9F\x98\x80!", 3},
        {"latin-1 bytes are code page 437 glyphs",
         "caf\xE9 \xFC"
         "ber\n",
         0, "cafΘ ⁿber", 9},
        {"code page 437 shades", "\xB0\xB1\xB2\xFE\n", 0, "░▒▓■", 4},
        {"a C1 control is never sent",
         "a\xC2\x85"
         "b\n",
         0, "a?b", 3},
        {"a sequence cut by the end of the file", "ab\xE6\x97", 0, "abµù", 4},
        {"the byte order mark is not shown", "\xEF\xBB\xBFhi\n", 0, "hi", 2},
        {"a tab after a wide character", "日\tx\n", 0, "日      x", 9},
        {"a carriage return over a wide character", "日本\rx\n", 0, "x 本", 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstRow(c.content, c.shift), Row(c.shown, c.columns)) << c.what;
}

TEST(ViewText, AWideCharacterCutByAnEdgeShowsAsBlanks) {
    // The wide character takes columns 80 and 81, so only half fits; shifted by one it takes 79
    // and 80.
    const std::string wideLast = std::string(79, 'a') + "日\n";
    const Case cases[] = {
        {"scrolled by whole characters", "日本語\n", 2, "本語", 4},
        {"half scrolled off the left", "日本語\n", 1, " 本語", 5},
        {"half past the right edge", wideLast, 0, std::string(79, 'a') + " ", 80},
        {"whole after one column more", wideLast, 1, std::string(78, 'a') + "日", 80},
        {"marks of a character scrolled off are left out", "e\xCC\x81x\n", 1, "x", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstRow(c.content, c.shift), Row(c.shown, c.columns)) << c.what;
}

TEST(ViewText, RightAndLeftMoveByColumns) {
    Drive drive;
    drive.Write("f.txt", "日本語\n");
    Engine engine(24, drive.Path("f.txt"));
    engine.Press(0);
    engine.Press(Key::Right);
    engine.Press(Key::Right);
    EXPECT_EQ(engine.Screen.RowGlyphs(1), Row("本語", 4));
    engine.Press(Key::Left);
    EXPECT_EQ(engine.Screen.RowGlyphs(1), Row(" 本語", 5));
}

// The window reads the file in 16 KB halves: a character cut between two
// of them, or at the 32 KB window's end, still shows whole.
TEST(ViewText, ASequenceAcrossTheWindowsPiecesShowsWhole) {
    // Each line has a character whose first byte is the last one before offset 16384 or 32768. In
    // the fourth, that is the second of three two-byte letters, at 32767.
    struct Cut {
        std::size_t at;  // where the line starts
        std::string line;
    } cuts[] = {
        {16383, "日x"}, {16382, "a日x"}, {32767, "Жx"}, {32765, "ЖЖЖ"}, {32766, "a\xF0\x9F\x98\x80x"},
    };
    for (const Cut& cut : cuts) {
        // The filler and its line feed take exactly cut.at bytes, so the line starts at that
        // offset and Goto puts it on top.
        std::string content = std::string(cut.at - 1, 'f') + "\n" + cut.line + "\n" + Lines(1, 40);
        std::string shown = FirstRow(content, 0, static_cast<std::int64_t>(cut.at));
        EXPECT_EQ(shown.substr(0, cut.line.size()), cut.line) << cut.at;
    }
}

}  // namespace
