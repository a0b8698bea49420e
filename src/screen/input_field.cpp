/*
 * Runs the edit of one text field and the StatusLine prompts built on it. InputField draws the
 * field, reads a key or a paste and hands it to the FieldEdit, until EditKey returns a key that
 * ends the edit. A screen layer draws the same edit again from the same state after a resize.
 */
#include "screen/input_field.h"

#include "platform/key_codes.h"
#include "screen/field_edit.h"
#include "screen/screen_layers.h"
#include "screen/screen_writer.h"

namespace {
void Draw(Console& con, FieldEdit& f, const FieldPlace& place) {
    KeepCursorShown(f, place.Width);
    VPRINTText(con, ShownCells(f, place.Width), place.Row, place.Column, place.Colour);
}

// With nothing but blanks, find_last_not_of gives npos, and adding 1 wraps it to 0: the result is
// empty.
std::string WithoutTrailingBlanks(const std::string& text) {
    return text.substr(0, text.find_last_not_of(' ') + 1);
}
}  // namespace

// Draw comes first because it scrolls the window, and CursorCell counts from the window's first
// character.
void DrawWithCursor(Console& con, FieldEdit& f, const FieldPlace& place) {
    Draw(con, f, place);
    con.Display.SetCursorShape(f.Insert ? CursorShape::Half : CursorShape::Underline);
    PlaceCursor(con, place.Row, place.Column + CursorCell(f));
}

int InputField(Console& con, std::string& inputText, const FieldPlace& given) {
    // A field without cells can hold no edit; it ends as if Enter were pressed.
    if (given.Width <= 0) return Key::Enter;
    Screen& screen = con.Display;
    CursorShape shapeBefore = screen.Shape();
    FieldEdit f = StartEdit(inputText, given.Limit);
    FieldPlace place = given;
    // A field on the StatusLine stays on it when a resize moves it; what
    // was typed stays in the field.
    bool onStatusLine = place.Row == con.ScreenRows();
    // The layer refers to f and place, so both are declared before it and outlive it.
    ScreenLayer shown(con, [&] {
        if (onStatusLine) place.Row = con.ScreenRows();
        DrawWithCursor(con, f, place);
    });
    screen.SetCursorVisible(true);
    int exitKey = 0;
    while (exitKey == 0) {
        DrawWithCursor(con, f, place);
        KeyInput input = con.Keys.ReadInput();
        if (input.IsPaste()) InsertPasted(f, input.Pasted);
        else exitKey = EditKey(f, input.Code);
    }
    if (exitKey != Key::Enter && exitKey != Key::Esc) con.Keys.DiscardWaiting();
    Draw(con, f, place);
    screen.SetCursorShape(shapeBefore);
    // Written back whatever key ended the edit, Esc included, so a caller that wants the old text
    // must check the key.
    inputText = f.Text;
    return exitKey;
}

bool AskYesNo(Console& con) {
    for (;;) {
        int key = con.Keys.ReadKey();
        if (key == 'y' || key == 'Y' || key == Key::Enter) return true;
        if (key == 'n' || key == 'N' || key == Key::Esc) return false;
    }
}

PromptAnswer AskOnStatusLine(Console& con, std::string_view prompt, std::string_view initial, int width,
                             std::size_t limit) {
    ShowStatus(con, prompt);
    std::string text(initial);
    // A prompt of 10 bytes puts the field in column 11.
    FieldPlace place{con.ScreenRows(), static_cast<int>(prompt.size()) + 1, width, limit,
                     con.NormalColour};
    PromptAnswer answer;
    answer.ExitKey = InputField(con, text, place);
    // InputField shows the cursor and leaves it shown.
    HideCursor(con);
    answer.Text = WithoutTrailingBlanks(text);
    return answer;
}
