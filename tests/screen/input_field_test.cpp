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

// The keys are all that is typed; an edit that wants more gets Esc.
struct InputFieldTest : ConsoleFixture {
    Edit Run(const std::string& initial, int width, const std::vector<int>& keys) {
        Type(keys);
        std::string text = PadCut(initial, width);
        int exitKey = InputField(Con, text, 25, 10, 0x1F);
        return {text, exitKey};
    }
};

std::vector<int> Typed(const std::string& text, std::vector<int> after = {}) {
    std::vector<int> keys(text.begin(), text.end());
    keys.insert(keys.end(), after.begin(), after.end());
    return keys;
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
    const Case cases[] = {
        {"enter keeps the default", "c:\\temp", 10, {Key::Enter}, "c:\\temp   ", 13},
        {"overwrite leaves the rest", "c:\\longer", 10, Typed("a:", {Key::Enter}), "a:\\longer ", 13},
        {"del removes the rest", "c:\\xy", 6, Typed("a:", {Key::Del, Key::Del, Key::Del, Key::Enter}), "a:    ", 13},
        {"alt-c clears first", "c:\\longer", 10, {Key::AltC, 'a', ':', Key::Enter}, "a:        ", 13},
        {"last cell accepts", "", 3, Typed("abc"), "abc", 'c'},
        {"backspace in first cell", "ab", 4, {Key::Backspace}, "ab  ", 8},
        {"backspace deletes left", "abcd", 4, {Key::End, Key::Backspace, Key::Enter}, "abd ", 13},
        {"backspace after end", "ab", 4, {Key::End, Key::Backspace, Key::Enter}, "a   ", 13},
        {"backspace pulls text left", "abcd", 4, {Key::Right, Key::Right, Key::Backspace, Key::Enter}, "acd ", 13},
        {"left in first cell", "ab", 4, {Key::Left}, "ab  ", -75},
        {"right in last cell", "ab", 3, {Key::Right, Key::Right, Key::Right}, "ab ", -77},
        {"up ends", "ab", 4, {Key::Up}, "ab  ", -72},
        {"tab ends", "ab", 4, {Key::Tab}, "ab  ", 9},
        {"f1 ends", "ab", 4, {Key::F1}, "ab  ", -59},
        {"pgdn ends", "ab", 4, {Key::PgDn}, "ab  ", -81},
        {"esc ends", "ab", 4, {'x', Key::Esc}, "xb  ", 27},
        {"ctrl letter ends", "ab", 4, {1}, "ab  ", 1},
        {"insert pushes last out", "abcd", 4, {Key::Ins, 'x', Key::Enter}, "xabc", 13},
        {"insert mid field", "abcd", 5, {Key::Right, Key::Ins, 'x', Key::Enter}, "axbcd", 13},
        {"ins twice overwrites", "abcd", 4, {Key::Ins, Key::Ins, 'x', Key::Enter}, "xbcd", 13},
        {"home goes to start", "abcd", 4, {Key::Right, Key::Right, Key::Home, 'x', Key::Enter}, "xbcd", 13},
        {"end after last char", "ab", 5, {Key::End, 'x', Key::Enter}, "abx  ", 13},
        {"end on full field", "abcd", 4, {Key::End, 'x'}, "abcx", 'x'},
        {"end on blank field", "", 4, {Key::Right, Key::End, 'x', Key::Enter}, "x   ", 13},
        {"alt-r restores", "abc", 4, {'x', 'y', Key::Del, Key::AltR, Key::Enter}, "abc ", 13},
        {"high character typed", "", 3, {130, Key::Enter}, "\x82  ", 13},
    };
    for (const Case& c : cases) {
        Edit edit = Run(c.initial, c.width, c.keys);
        EXPECT_EQ(edit.Text, c.text) << c.name;
        EXPECT_EQ(edit.ExitKey, c.exitKey) << c.name;
        EXPECT_TRUE(Keyboard.Exhausted()) << c.name;
        EXPECT_EQ(Keyboard.Overruns(), 0) << c.name;
    }
}

TEST_F(InputFieldTest, AltRKeepsTheCursorWhereItIs) {
    Edit edit = Run("abc", 4, {Key::Right, Key::Right, 'x', Key::AltR, 'y', Key::Enter});
    EXPECT_EQ(edit.Text, "abcy");
}

TEST_F(InputFieldTest, TypingTheSixtiethCharacterAcceptsAtOnce) {
    std::string path(60, 'p');
    Edit edit = Run("", 60, Typed(path));
    EXPECT_EQ(edit.Text, path);
    EXPECT_EQ(edit.ExitKey, 'p');
}

// Notes the cursor shape each time the field waits for a key.
struct ShapeWatchingKeyboard : ScriptedKeyboard {
    ShapeWatchingKeyboard(const Screen& screen, std::vector<int> keys)
        : ScriptedKeyboard(std::move(keys)), Watched(screen) {}
    const Screen& Watched;
    std::vector<CursorShape> Seen;

protected:
    int Arrive(Timeout timeout) override {
        Seen.push_back(Watched.Shape());
        return ScriptedKeyboard::Arrive(timeout);
    }
};

TEST(InputFieldCursor, ShowsTheModeAndIsPutBack) {
    MemoryScreen screen;
    ShapeWatchingKeyboard keys(screen, {'a', Key::Ins, 'b', Key::Ins, Key::Enter});
    Console con{screen, keys};
    screen.SetCursorShape(CursorShape::Half);
    std::string text = "    ";
    InputField(con, text, 25, 10, 0x1F);
    using S = CursorShape;
    EXPECT_EQ(keys.Seen, (std::vector<S>{S::Underline, S::Underline, S::Half, S::Half, S::Underline}));
    EXPECT_EQ(screen.Shape(), CursorShape::Half);
    EXPECT_EQ(text, "ab  ");
}

TEST_F(InputFieldTest, FieldIsDrawnAndCursorStartsOnTheFirstCell) {
    std::string text = "c:\\temp   ";
    Keyboard.Type(Key::Right);
    InputField(Con, text, 25, 10, 0x1F);
    EXPECT_EQ(Screen.RowText(25).substr(9, 10), "c:\\temp   ");
    EXPECT_EQ(Screen.At(25, 10).Attr, 0x1F);
    EXPECT_TRUE(Screen.CursorVisible());
}

TEST_F(InputFieldTest, PromptAnswerDropsTrailingBlanksOnly) {
    Type(Typed("  a b", {Key::Enter}));
    PromptAnswer answer = AskOnStatusLine(Con, "copy to: ", "", 60);
    EXPECT_EQ(answer.Text, "  a b");
    EXPECT_FALSE(answer.Abandoned());
    EXPECT_EQ(Screen.RowText(25).substr(0, 14), "copy to:   a b");
    EXPECT_FALSE(Screen.CursorVisible());
    EXPECT_EQ(StatusLog.back(), "copy to: ");
}

TEST_F(InputFieldTest, PromptEscAbandons) {
    Type({'x', Key::Esc});
    EXPECT_TRUE(AskOnStatusLine(Con, "rename file: ", "", 60).Abandoned());
}

TEST_F(ConsoleFixture, AskYesNoAnswers) {
    struct Case { std::vector<int> keys; bool yes; };
    const Case cases[] = {
        {{'y'}, true}, {{'Y'}, true}, {{Key::Enter}, true},
        {{'n'}, false}, {{'N'}, false}, {{Key::Esc}, false},
        {{Key::F1, 'q', Key::Up, ' ', 'y'}, true},
    };
    for (const Case& c : cases) {
        Type(c.keys);
        EXPECT_EQ(AskYesNo(Con), c.yes);
        EXPECT_TRUE(Keyboard.Exhausted());
    }
}

TEST_F(ConsoleFixture, AskYesNoKeepsKeysTypedEarlier) {
    Keyboard.QueueKeys({'n'});
    Keyboard.Type('y');
    EXPECT_FALSE(AskYesNo(Con));
}
