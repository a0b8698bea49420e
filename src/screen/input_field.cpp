#include "screen/input_field.h"

#include <algorithm>

#include "platform/key_codes.h"
#include "screen/screen_writer.h"

namespace {

// One field being edited: its text, cursor cell (0-based) and mode.
struct Field {
    std::string Text;
    std::string Initial;
    int Cursor = 0;
    bool Insert = false;
    bool Done = false;
    int ExitKey = 0;

    int Last() const { return static_cast<int>(Text.size()) - 1; }
    void Finish(int key) {
        Done = true;
        ExitKey = key;
    }
};

void DeleteAt(Field& f) {
    f.Text.erase(static_cast<std::size_t>(f.Cursor), 1);
    f.Text.push_back(' ');
}

void TypeCharacter(Field& f, int key) {
    char c = static_cast<char>(key);
    if (f.Insert) {
        f.Text.insert(static_cast<std::size_t>(f.Cursor), 1, c);
        f.Text.pop_back();
    } else {
        f.Text[static_cast<std::size_t>(f.Cursor)] = c;
    }
    if (f.Cursor == f.Last()) f.Finish(key);
    else ++f.Cursor;
}

// After the last non-blank; the last cell when it is filled; the first when all blank.
int EndPosition(const Field& f) {
    auto lastNonBlank = f.Text.find_last_not_of(' ');
    if (lastNonBlank == std::string::npos) return 0;
    return std::min(static_cast<int>(lastNonBlank) + 1, f.Last());
}

void EditKey(Field& f, int key) {
    switch (key) {
    case Key::Backspace:
        if (f.Cursor == 0) return f.Finish(key);
        --f.Cursor;
        return DeleteAt(f);
    case Key::Del: return DeleteAt(f);
    case Key::Left:
        if (f.Cursor == 0) return f.Finish(key);
        --f.Cursor;
        return;
    case Key::Right:
        if (f.Cursor == f.Last()) return f.Finish(key);
        ++f.Cursor;
        return;
    case Key::Home: f.Cursor = 0; return;
    case Key::End: f.Cursor = EndPosition(f); return;
    case Key::Ins: f.Insert = !f.Insert; return;
    case Key::AltC:
        f.Text.assign(f.Text.size(), ' ');
        f.Cursor = 0;
        return;
    case Key::AltR: f.Text = f.Initial; return;
    default: break;
    }
    if (key >= 32 && key <= 255) return TypeCharacter(f, key);
    f.Finish(key);
}

}  // namespace

int InputField(Console& con, std::string& inputText, int row, int column, std::uint8_t colour) {
    // A field without cells can hold no edit; it ends as if Enter were pressed.
    if (inputText.empty()) return Key::Enter;
    Screen& screen = con.Display;
    CursorShape shapeBefore = screen.Shape();
    Field f{inputText, inputText};
    screen.SetCursorVisible(true);
    while (!f.Done) {
        VPRINT(con, f.Text, row, column, colour);
        screen.SetCursorShape(f.Insert ? CursorShape::Half : CursorShape::Underline);
        PlaceCursor(con, row, column + f.Cursor);
        EditKey(f, con.Keys.ReadKey());
    }
    VPRINT(con, f.Text, row, column, colour);
    screen.SetCursorShape(shapeBefore);
    inputText = f.Text;
    return f.ExitKey;
}

bool AskYesNo(Console& con) {
    for (;;) {
        int key = con.Keys.ReadKey();
        if (key == 'y' || key == 'Y' || key == Key::Enter) return true;
        if (key == 'n' || key == 'N' || key == Key::Esc) return false;
    }
}

PromptAnswer AskOnStatusLine(Console& con, std::string_view prompt, std::string_view initial,
                             int width) {
    ShowStatus(con, prompt);
    std::string text = PadCut(initial, width);
    PromptAnswer answer;
    answer.ExitKey = InputField(con, text, con.ScreenRows(), static_cast<int>(prompt.size()) + 1,
                                con.NormalColour);
    HideCursor(con);
    auto end = text.find_last_not_of(' ');
    answer.Text = end == std::string::npos ? std::string() : text.substr(0, end + 1);
    return answer;
}
