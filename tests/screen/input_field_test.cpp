/*
 * Drives a one-line text editor with scripted keys and checks the text it leaves, the key that
 * ended it and what the screen shows meanwhile. Most table tests go through Run, which queues the
 * keys, edits a copy of the initial text and returns it with the exit key. Cases in such a table
 * share one screen and one keyboard, so each has to use up its own keys. Scrolling and cursor
 * shape show while editing is under way, so those tests use keyboards that note the screen at
 * every wait for a key. The last tests cover the status line prompt, the yes/no question and the
 * plain key wait.
 */
#include <gtest/gtest.h>

#include "console_fixture.h"
#include "platform/key_codes.h"
#include "screen/input_field.h"
#include "screen/screen_writer.h"

namespace {

struct Edit {
    std::string Text;
    int ExitKey;
};

// A control letter arrives as its place in the alphabet, so Ctrl-A is 1 and Ctrl-W is 23.
constexpr int CtrlA = 1, CtrlB = 2, CtrlE = 5, CtrlK = 11, CtrlU = 21, CtrlW = 23;

// The keys are all that is typed; an edit that wants more gets Esc.
struct InputFieldTest : ConsoleFixture {
    Edit Run(const std::string& initial, int width, const std::vector<int>& keys,
             std::size_t limit = PathLimit) {
        Type(keys);
        std::string text = initial;
        // Row 25, column 10, then the number of cells, the most bytes the text may hold, and the
        // colour. Cells and limit are independent: a text longer than its cells scrolls.
        int exitKey = InputField(Con, text, {25, 10, width, limit, 0x1F});
        return {text, exitKey};
    }
};

std::vector<int> Typed(const std::string& text, std::vector<int> after = {}) {
    std::vector<int> keys;
    // Without the cast a byte above 7F could turn negative, and negative numbers are keys such as
    // Left (-75). As it is, "\x82" becomes 130, the key for e acute.
    for (char c : text) keys.push_back(static_cast<unsigned char>(c));
    keys.insert(keys.end(), after.begin(), after.end());
    return keys;
}

// Characters as the terminal's keys bring them: a Unicode key each.
std::vector<int> Chars(const std::u32string& text, std::vector<int> after = {}) {
    std::vector<int> keys;
    for (char32_t c : text) keys.push_back(Key::Unicode(c));
    keys.insert(keys.end(), after.begin(), after.end());
    return keys;
}

// Joins two key lists; the first is taken by value, so the caller's own list stays as it was.
std::vector<int> Then(std::vector<int> first, const std::vector<int>& after) {
    first.insert(first.end(), after.begin(), after.end());
    return first;
}

}  // namespace

TEST_F(InputFieldTest, KeyTable) {
    struct Case {
        const char* name;
        const char* initial;
        int width;
        std::vector<int> keys;
        const char* text;
        int exitKey;
    };
    // The field starts in overwrite mode with the cursor on the first character, so "a:" typed
    // over "c:\longer" gives "a:\longer". Left and Backspace end the field when nothing lies
    // before the cursor. End goes behind the last character that is not blank, Ctrl-E behind the
    // blanks too: x typed into "ab  " gives "abx " after the one and "ab  x" after the other. Esc
    // leaves the edited text in place, so a caller has to look at the exit key to know that it was
    // given up.
    const Case cases[] = {
        {"enter keeps the default", "c:\\temp", 10, {Key::Enter}, "c:\\temp", 13},
        {"overwrite leaves the rest", "c:\\longer", 10, Typed("a:", {Key::Enter}), "a:\\longer", 13},
        {"del removes the rest", "c:\\xy", 6, Typed("a:", {Key::Del, Key::Del, Key::Del, Key::Enter}),
         "a:", 13},
        {"alt-c clears first", "c:\\longer", 10, {Key::AltC, 'a', ':', Key::Enter}, "a:", 13},
        {"typing past the last cell goes on", "", 3, Typed("abcdef", {Key::Enter}), "abcdef", 13},
        {"backspace in first cell", "ab", 4, {Key::Backspace}, "ab", 8},
        {"backspace deletes left", "abcd", 4, {Key::End, Key::Backspace, Key::Enter}, "abc", 13},
        {"backspace after trailing blanks",
         "ab  ",
         4,
         {Key::End, Key::Backspace, Key::Enter},
         "a  ",
         13},
        {"backspace pulls text left",
         "abcd",
         4,
         {Key::Right, Key::Right, Key::Backspace, Key::Enter},
         "acd",
         13},
        {"left in first cell", "ab", 4, {Key::Left}, "ab", -75},
        {"right stays after the text",
         "ab",
         3,
         {Key::Right, Key::Right, Key::Right, 'x', Key::Enter},
         "abx",
         13},
        {"right goes on past the cells",
         "abcdef",
         3,
         {Key::Right, Key::Right, Key::Right, Key::Right, 'x', Key::Enter},
         "abcdxf",
         13},
        {"up ends", "ab", 4, {Key::Up}, "ab", -72},
        {"tab ends", "ab", 4, {Key::Tab}, "ab", 9},
        {"f1 ends", "ab", 4, {Key::F1}, "ab", -59},
        {"pgdn ends", "ab", 4, {Key::PgDn}, "ab", -81},
        {"esc ends", "ab", 4, {'x', Key::Esc}, "xb", 27},
        {"other ctrl letter ends", "ab", 4, {CtrlB}, "ab", CtrlB},
        {"insert pushes nothing out", "abcd", 4, {Key::Ins, 'x', Key::Enter}, "xabcd", 13},
        {"insert mid field", "abcd", 5, {Key::Right, Key::Ins, 'x', Key::Enter}, "axbcd", 13},
        {"ins twice overwrites", "abcd", 4, {Key::Ins, Key::Ins, 'x', Key::Enter}, "xbcd", 13},
        {"home goes to start",
         "abcd",
         4,
         {Key::Right, Key::Right, Key::Home, 'x', Key::Enter},
         "xbcd",
         13},
        {"end after last char", "ab", 5, {Key::End, 'x', Key::Enter}, "abx", 13},
        {"end before trailing blanks", "ab  ", 5, {Key::End, 'x', Key::Enter}, "abx ", 13},
        {"end of a text longer than the cells", "abcdef", 4, {Key::End, 'x', Key::Enter}, "abcdefx", 13},
        {"end on blank field", "", 4, {Key::Right, Key::End, 'x', Key::Enter}, "x", 13},
        {"end on a blank default", "   ", 4, {Key::End, 'x', Key::Enter}, "x  ", 13},
        {"alt-r restores", "abc", 4, {'x', 'y', Key::Del, Key::AltR, Key::Enter}, "abc", 13},
        {"high character typed", "", 3, {130, Key::Enter}, "\xc3\xa9", 13},
        {"cyrillic typed", "", 3, Chars(U"\u041e\u0442\u0447\u0451\u0442.txt", {Key::Enter}),
         "\xd0\x9e\xd1\x82\xd1\x87\xd1\x91\xd1\x82.txt", 13},
        {"a wide character overwrites one character", "abc", 4, Chars(U"\u65e5", {Key::Enter}),
         "\xe6\x97\xa5"
         "bc",
         13},
        {"left and right step over whole characters",
         "\xd0\x9f\xe6\x97\xa5z",
         4,
         {Key::Right, Key::Right, 'x', Key::Left, Key::Left, 'y', Key::Enter},
         "\xd0\x9fyx",
         13},
        {"backspace takes a whole character",
         "\xd0\x9f\xe6\x97\xa5z",
         4,
         {Key::Right, Key::Right, Key::Backspace, Key::Enter},
         "\xd0\x9fz",
         13},
        {"del takes a character with its mark", "e\xcc\x81x", 4, {Key::Del, Key::Enter}, "x", 13},
        {"ctrl-w takes a word of any script",
         "mv \xd0\xbe\xd1\x82 \xe6\x97\xa5\xe6\x9c\xac",
         8,
         {CtrlE, CtrlW, Key::Enter},
         "mv \xd0\xbe\xd1\x82 ",
         13},
        {"alt-r keeps the cursor on a whole character",
         "\xe6\x97\xa5\xe6\x9c\xac",
         4,
         {Key::AltC, 'a', 'b', Key::AltR, 'x', Key::Enter},
         "x\xe6\x9c\xac",
         13},
        {"ctrl-a goes to start", "abc", 4, {Key::End, CtrlA, 'x', Key::Enter}, "xbc", 13},
        {"ctrl-e goes to the very end", "ab  ", 4, {CtrlE, 'x', Key::Enter}, "ab  x", 13},
        {"ctrl-k kills to the end", "abcdef", 4, {Key::Right, Key::Right, CtrlK, Key::Enter}, "ab", 13},
        {"ctrl-u kills to the start",
         "abcdef",
         4,
         {Key::Right, Key::Right, CtrlU, 'x', Key::Enter},
         "xdef",
         13},
        {"ctrl-w kills the word before",
         "copy a.txt b.txt",
         8,
         {CtrlE, CtrlW, Key::Enter},
         "copy a.txt ",
         13},
        {"ctrl-w takes blanks with the word", "one two  ", 8, {CtrlE, CtrlW, Key::Enter}, "one ", 13},
        {"ctrl-w at the start kills nothing", "ab", 4, {CtrlW, Key::Enter}, "ab", 13},
    };
    for (const Case& c : cases) {
        Edit edit = Run(c.initial, c.width, c.keys);
        EXPECT_EQ(edit.Text, c.text) << c.name;
        EXPECT_EQ(edit.ExitKey, c.exitKey) << c.name;
        // Keys left over could be read by the next case, since the keyboard lives through the
        // whole table.
        EXPECT_TRUE(Keyboard.Exhausted()) << c.name;
        EXPECT_EQ(Keyboard.Overruns(), 0) << c.name;
    }
}

// The limit counts host bytes: e acute (130) takes two, a CJK character three.
TEST_F(InputFieldTest, TheLimitKeepsWholeCharacters) {
    struct Case {
        const char* name;
        const char* initial;
        std::size_t limit;
        std::vector<int> keys;
        const char* text;
    };
    // A key that would take the text past the limit is refused whole. With limit 3, "ab" and e
    // acute would need 4 bytes, so "ab" stays; putting e acute over the a of "abc" would also make
    // 4, so nothing changes. With limit 5, "a" and one CJK character take 4 bytes and the second
    // would make 7. Right behind the last character ends the field here because there is no room
    // to type; with room left, as in KeyTable, the cursor just stays.
    const Case cases[] = {
        {"typing stops at the limit", "", 3, Typed("abcd", {Key::Enter}), "abc"},
        {"a character that does not fit stays out", "", 3, Typed("ab\x82", {Key::Enter}), "ab"},
        {"overwrite within the limit", "abc", 3, Typed("x", {Key::Enter}), "xbc"},
        {"overwrite that would grow past it", "abc", 3, {130, Key::Enter}, "abc"},
        {"insert at the limit", "abc", 3, {Key::Ins, 'x', Key::Enter}, "abc"},
        {"right after a full field ends it", "abc", 3, {Key::End, Key::Right}, "abc"},
        {"a wide character that does not fit stays out", "", 5, Chars(U"a\u65e5\u65e5", {Key::Enter}),
         "a\xe6\x97\xa5"},
        {"a longer default is cut at a whole character", "ab\xc3\xa9z", 3, {Key::Enter}, "ab"},
        {"a paste is cut at the limit", "", 5,
         Then(ScriptedKeyboard::Paste("ab\xc3\xa9\xc3\xa9"), {Key::Enter}), "ab\xc3\xa9"},
        {"a path of the longest length", "", PathLimit,
         Typed(std::string(PathLimit + 9, 'p'), {Key::Enter}), nullptr},
    };
    for (const Case& c : cases) {
        Edit edit = Run(c.initial, 60, c.keys, c.limit);
        // A null text stands for as many p as the limit allows, so the case holds whatever
        // PathLimit is.
        if (c.text) EXPECT_EQ(edit.Text, c.text) << c.name;
        else EXPECT_EQ(edit.Text, std::string(c.limit, 'p')) << c.name;
        // One case ends the field with Right; the others end it with Enter.
        EXPECT_EQ(edit.ExitKey, c.keys.back() == Key::Right ? Key::Right : Key::Enter) << c.name;
        EXPECT_TRUE(Keyboard.Exhausted()) << c.name;
    }
}

TEST_F(InputFieldTest, TypingTheSixtiethCharacterGoesOnEditing) {
    std::string path = "c:\\projects\\customer-reports\\quarterly-summaries\\north-wing\\qa\\data";
    // The path has to be longer than the 60 cells, or the test would not reach the last one.
    ASSERT_EQ(path.size(), 67u);
    Edit edit = Run("", 60, Typed(path, {Key::Enter}));
    EXPECT_EQ(edit.Text, path);
    EXPECT_EQ(edit.ExitKey, Key::Enter);
}

// Notes the field's cells and the cursor's column each time the field waits for a key.
struct CellWatchingKeyboard : ScriptedKeyboard {
    explicit CellWatchingKeyboard(const MemoryScreen& screen) : Watched(screen) {}
    const MemoryScreen& Watched;
    std::vector<std::pair<std::string, int>> Seen;
    std::vector<std::string> Rows;  // the field's row from its first cell, as glyphs

protected:
    int Arrive(Timeout timeout) override {
        // Column 10 is index 9; six characters are the five cells and the mark behind them.
        Seen.emplace_back(Watched.RowText(25).substr(9, 6), Watched.CursorColumn());
        std::string row = Watched.RowGlyphs(25);
        // Cut at the mark and not by a count, because a wide character fills two cells but is one
        // glyph of several bytes. If the mark were overwritten, npos + 1 would wrap to 0 and the
        // rest of the row would be noted, which matches no step.
        Rows.push_back(row.substr(9, row.find('|') + 1 - 9));
        return ScriptedKeyboard::Arrive(timeout);
    }
};

// The cells show a window onto the text that follows the cursor; nothing is
// drawn beyond them (the mark in column 15 stays).
TEST(InputFieldScrolling, TheCellsFollowTheCursor) {
    struct Step {
        std::vector<int> keys;
        const char* cells;
        int cursorColumn;
    };
    // After ten digits the cursor stands at position 10, so the window covers 6 to 10 and its last
    // cell is blank. From Home, five steps right move the window by one, just enough to show the
    // 5. Five backspaces leave "01234" and bring the window back to position 1, so the cells stay
    // filled. The paste makes "abcdefgh01234" with the cursor on the 0, seen in the last cell.
    const Step steps[] = {
        {Typed("0123456789"), "6789 |", 14},
        {{Key::Home}, "01234|", 10},
        {{Key::Right, Key::Right, Key::Right, Key::Right, Key::Right}, "12345|", 14},
        {{Key::End}, "6789 |", 14},
        {{Key::Backspace, Key::Backspace, Key::Backspace, Key::Backspace, Key::Backspace}, "1234 |", 14},
        {{Key::Home}, "01234|", 10},
        {ScriptedKeyboard::Paste("abcdefgh"), "efgh0|", 14},
        {{Key::AltC}, "     |", 10},
    };
    MemoryScreen screen;
    CellWatchingKeyboard keys(screen);
    // For each step, the index of the note taken once its last key has been dealt with: 10 after
    // the digits, 11 after Home, 16 after the five Rights.
    std::vector<std::size_t> after;
    for (const Step& step : steps) {
        for (int key : step.keys) keys.Type(key);
        std::size_t reads = step.keys.size();
        // A paste is taken in one wait, however many keys it is made of.
        if (step.keys.front() == ScriptedKeyboard::PasteBegin) reads = 1;
        after.push_back((after.empty() ? 0 : after.back()) + reads);
    }
    // Ends the edit, and also gives the last step a wait after it, without which it would have no
    // note.
    keys.Type(Key::Enter);
    Console con{screen, keys};
    // Columns 10 to 14 are the field, so the mark stands right behind it and shows any drawing
    // that goes too far.
    screen.Put(25, 15, "|", 0x07);
    std::string text;
    InputField(con, text, {25, 10, 5, PathLimit, 0x1F});
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        // Stops the test before it reads past the notes if the field ended early.
        ASSERT_LT(after[i], keys.Seen.size());
        EXPECT_EQ(keys.Seen[after[i]].first, steps[i].cells) << i;
        EXPECT_EQ(keys.Seen[after[i]].second, steps[i].cursorColumn) << i;
    }
    EXPECT_EQ(text, "");
}

// Wide characters take two cells each; the window moves by whole characters
// and leaves a blank where one would be cut at its right edge.
TEST(InputFieldScrolling, WideCharactersAreNeverSplit) {
    struct Step {
        std::vector<int> keys;
        const char* cells;
        int cursorColumn;
    };
    // Three wide characters need six cells and there are five. At the end the first one leaves the
    // window, which gives four cells of text and one blank for the cursor. At Home the third would
    // be cut, so its place stays blank. Two steps right put the cursor on the third, which needs
    // both its cells, so the window moves on by one character and the cursor is in column 12. Once
    // "a" has replaced the first, 1 + 2 + 2 cells fit exactly.
    const Step steps[] = {
        {{Key::Unicode(U'\u65e5'), Key::Unicode(U'\u672c'), Key::Unicode(U'\u8a9e')},
         "\u672c\u8a9e |",
         14},
        {{Key::Home}, "\u65e5\u672c |", 10},
        {{Key::Right, Key::Right}, "\u672c\u8a9e |", 12},
        {{Key::Left, Key::Left}, "\u65e5\u672c |", 10},
        {{'a'}, "a\u672c\u8a9e|", 11},
        {{Key::End}, "\u672c\u8a9e |", 14},
        {{Key::Home, Key::Ins, 'b'}, "ba\u672c |", 11},
    };
    MemoryScreen screen;
    CellWatchingKeyboard keys(screen);
    std::vector<std::size_t> after;
    for (const Step& step : steps) {
        for (int key : step.keys) keys.Type(key);
        after.push_back((after.empty() ? 0 : after.back()) + step.keys.size());
    }
    keys.Type(Key::Enter);
    Console con{screen, keys};
    screen.Put(25, 15, "|", 0x07);
    std::string text;
    InputField(con, text, {25, 10, 5, PathLimit, 0x1F});
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        ASSERT_LT(after[i], keys.Rows.size());
        // Compared as glyphs from Rows; the cursor column still comes from Seen, which gets its
        // entry in the same wait.
        EXPECT_EQ(keys.Rows[after[i]], steps[i].cells) << i;
        EXPECT_EQ(keys.Seen[after[i]].second, steps[i].cursorColumn) << i;
    }
    EXPECT_EQ(text, "ba\xe6\x9c\xac\xe8\xaa\x9e");
}

// A paste goes in at the cursor whatever the mode, without its line breaks and
// other controls, and never ends the field.
TEST_F(InputFieldTest, APasteIsTextForTheField) {
    struct Case {
        const char* name;
        const char* initial;
        std::vector<int> keys;
        const char* text;
    };
    // Typed as keys, Tab and Esc would end the field and Del would remove text; inside a paste
    // they just disappear. Pasting "bc" between the a and d of "ad" gives "abcd", where
    // overwriting would give "abc". After the pasted line break the field is still open and takes
    // the c.
    const Case cases[] = {
        {"line breaks dropped", "",
         Then(ScriptedKeyboard::Paste("renamed.txt\r\nkeep all"), {Key::Enter}), "renamed.txtkeep all"},
        {"a line break at the end does not accept", "",
         Then(ScriptedKeyboard::Paste("ab\r"), {'c', Key::Enter}), "abc"},
        {"inserted at the cursor in overwrite mode", "ad",
         Then({Key::Right}, Then(ScriptedKeyboard::Paste("bc"), {Key::Enter})), "abcd"},
        {"tab, esc and del dropped", "",
         Then(ScriptedKeyboard::Paste("a\tb\x1b\x7f"
                                      "c"),
              {Key::Enter}),
         "abc"},
        {"high characters kept", "",
         Then(ScriptedKeyboard::Paste("caf\xc3\xa9 \xd0\x9f\xe6\x97\xa5"), {Key::Enter}),
         "caf\xc3\xa9 \xd0\x9f\xe6\x97\xa5"},
        {"an empty paste", "x", Then(ScriptedKeyboard::Paste(""), {Key::Enter}), "x"},
    };
    for (const Case& c : cases) {
        Edit edit = Run(c.initial, 10, c.keys);
        EXPECT_EQ(edit.Text, c.text) << c.name;
        EXPECT_EQ(edit.ExitKey, Key::Enter) << c.name;
        EXPECT_TRUE(Keyboard.Exhausted()) << c.name;
    }
}

// Keys typed after a key that ends the field were meant for the field, so they
// are dropped; after Enter or Esc they are the next commands.
TEST_F(InputFieldTest, KeysWaitingAfterAnEndingKeyOtherThanEnterOrEscAreDropped) {
    struct Case {
        int endKey;
        bool kept;
    };
    const Case cases[] = {
        {Key::Tab, false},       {Key::Up, false},   {Key::F1, false}, {2, false},
        {Key::Backspace, false}, {Key::Enter, true}, {Key::Esc, true},
    };
    for (const Case& c : cases) {
        // The end key and the letters wait together, so the field finds "a" and "d" already there
        // when it ends.
        Type(ScriptedKeyboard::Burst({c.endKey, 'a', 'd'}));
        // Empty for each case, so that Backspace has nothing to delete and ends the field.
        std::string text;
        EXPECT_EQ(InputField(Con, text, {25, 10, 5, PathLimit, 0x1F}), c.endKey);
        // After Enter or Esc the "a" is still there to be read; otherwise 0 says that nothing
        // waits.
        EXPECT_EQ(Keyboard.PollKey(), c.kept ? 'a' : 0) << c.endKey;
        // Clears the "d" that Enter and Esc leave behind, or the next case would start with it.
        Keyboard.DiscardWaiting();
        EXPECT_TRUE(Keyboard.Exhausted()) << c.endKey;
    }
}

TEST_F(InputFieldTest, AltRKeepsTheCursorWhereItIs) {
    // The cursor stands at 3 after the x; "abc" comes back and y goes on behind it.
    Edit edit = Run("abc", 4, {Key::Right, Key::Right, 'x', Key::AltR, 'y', Key::Enter});
    EXPECT_EQ(edit.Text, "abcy");
    // Four letters put the cursor at 4, past the end of the restored "ab", so it moves back to 2
    // and the c is added there.
    Edit shorter = Run("ab", 4, {'w', 'x', 'y', 'z', Key::AltR, 'c', Key::Enter});
    EXPECT_EQ(shorter.Text, "abc");
}

// Notes the cursor shape each time the field waits for a key.
struct ShapeWatchingKeyboard : ScriptedKeyboard {
    ShapeWatchingKeyboard(const Screen& screen, std::vector<int> keys)
        : ScriptedKeyboard(std::move(keys)), Watched(screen) {}
    const Screen& Watched;
    std::vector<CursorShape> Seen;

protected:
    // Notes the shape before the key arrives, so each entry shows the mode left by the keys before
    // it.
    int Arrive(Timeout timeout) override {
        Seen.push_back(Watched.Shape());
        return ScriptedKeyboard::Arrive(timeout);
    }
};

TEST(InputFieldCursor, ShowsTheModeAndIsPutBack) {
    MemoryScreen screen;
    ShapeWatchingKeyboard keys(screen, {'a', Key::Ins, 'b', Key::Ins, Key::Enter});
    Console con{screen, keys};
    // Half differs from the Underline the field starts and ends with, so the last shape check can
    // tell that the old shape was put back.
    screen.SetCursorShape(CursorShape::Half);
    std::string text = "    ";
    InputField(con, text, {25, 10, 4, PathLimit, 0x1F});
    using S = CursorShape;
    // One entry for each of the five waits: Underline before "a" and before the first Ins, Half
    // before "b" and before the second Ins, then Underline again before Enter.
    EXPECT_EQ(keys.Seen, (std::vector<S>{S::Underline, S::Underline, S::Half, S::Half, S::Underline}));
    EXPECT_EQ(screen.Shape(), CursorShape::Half);
    EXPECT_EQ(text, "ab   ");  // b was inserted
}

TEST_F(InputFieldTest, FieldIsDrawnAndCursorStartsOnTheFirstCell) {
    std::string text = "c:\\temp";
    // Tab ends the field at once and changes nothing, so the row shows the first drawing: seven
    // characters and three blanks in ten cells.
    Keyboard.Type(Key::Tab);
    InputField(Con, text, {25, 10, 10, PathLimit, 0x1F});
    EXPECT_EQ(Screen.RowText(25).substr(9, 10), "c:\\temp   ");
    EXPECT_EQ(Screen.At(25, 10).Attr, 0x1F);
    EXPECT_TRUE(Screen.CursorVisible());
}

TEST_F(InputFieldTest, PromptAnswerDropsTrailingBlanksOnly) {
    Type(Typed("  a b", {Key::Enter}));
    PromptAnswer answer = AskOnStatusLine(Con, "copy to: ", "", 60);
    EXPECT_EQ(answer.Text, "  a b");
    EXPECT_FALSE(answer.Abandoned());
    // The prompt takes nine columns and the answer starts right behind it, its two leading blanks
    // kept.
    EXPECT_EQ(Screen.RowText(25).substr(0, 14), "copy to:   a b");
    // The prompt hides the cursor when it is done, while a bare field leaves it showing.
    EXPECT_FALSE(Screen.CursorVisible());
    EXPECT_EQ(StatusLog.back(), "copy to: ");
}

TEST_F(InputFieldTest, PromptEscAbandons) {
    // The typed x does not count as an answer once Esc follows.
    Type({'x', Key::Esc});
    EXPECT_TRUE(AskOnStatusLine(Con, "rename file: ", "", 60).Abandoned());
}

TEST_F(ConsoleFixture, AskYesNoAnswers) {
    struct Case {
        std::vector<int> keys;
        bool yes;
    };
    // Enter counts as yes and Esc as no. In the last case the first four keys are no answer, and
    // the question goes on waiting until the y.
    const Case cases[] = {
        {{'y'}, true},
        {{'Y'}, true},
        {{Key::Enter}, true},
        {{'n'}, false},
        {{'N'}, false},
        {{Key::Esc}, false},
        {{Key::F1, 'q', Key::Up, ' ', 'y'}, true},
    };
    for (const Case& c : cases) {
        Type(c.keys);
        EXPECT_EQ(AskYesNo(Con), c.yes);
        EXPECT_TRUE(Keyboard.Exhausted());
    }
}

// A pasted "y" or line break is no answer, nor is a paste the key a wait takes.
TEST_F(ConsoleFixture, AQuestionAndAKeyWaitDropAPasteWhole) {
    // Either pasted key would mean yes if it got through, so the result must come from the n typed
    // afterwards.
    Type(Then(ScriptedKeyboard::Paste("y\r"), {'n'}));
    EXPECT_FALSE(AskYesNo(Con));
    Type(Then(ScriptedKeyboard::Paste("x"), {'k'}));
    EXPECT_EQ(WaitKey(Con), 'k');
    EXPECT_TRUE(Keyboard.Exhausted());
}

TEST_F(ConsoleFixture, AskYesNoKeepsKeysTypedEarlier) {
    // The n is already waiting when the question is asked. If waiting keys were thrown away first,
    // the y would answer and the result would be true.
    Keyboard.QueueKeys({'n'});
    Keyboard.Type('y');
    EXPECT_FALSE(AskYesNo(Con));
}
