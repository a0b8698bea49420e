#include "screen/field_edit.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/key_codes.h"

namespace {
// Ctrl keys that edit as in a readline prompt instead of ending the field.
constexpr int CtrlA = 1;
constexpr int CtrlE = 5;
constexpr int CtrlK = 11;
constexpr int CtrlU = 21;
constexpr int CtrlW = 23;

std::size_t CharLength(char c) {
    char32_t code = Cp437::ToUnicode(static_cast<std::uint8_t>(c));
    return code < 0x80 ? 1 : code < 0x800 ? 2 : 3;
}

bool IsTypable(int key) { return key >= 32 && key <= 255; }

// Whether `added` may take the place of `removed` within the limit.
bool Fits(const FieldEdit& f, std::size_t added, std::size_t removed) {
    return HostLength(f.Text) - removed + added <= f.Limit;
}

void TypeCharacter(FieldEdit& f, char c) {
    bool replace = !f.Insert && f.Cursor < f.Text.size();
    std::size_t removed = replace ? CharLength(f.Text[f.Cursor]) : 0;
    if (!Fits(f, CharLength(c), removed)) return;
    if (replace) f.Text[f.Cursor] = c;
    else f.Text.insert(f.Cursor, 1, c);
    ++f.Cursor;
}

void DeleteAt(FieldEdit& f) {
    if (f.Cursor < f.Text.size()) f.Text.erase(f.Cursor, 1);
}

// After the last non-blank character; the first position when all is blank.
std::size_t EndPosition(const FieldEdit& f) {
    std::size_t last = f.Text.find_last_not_of(' ');
    return last == std::string::npos ? 0 : last + 1;
}

// Back over blanks, then over the word before them, as readline's Ctrl-W.
void KillWordBefore(FieldEdit& f) {
    std::size_t start = f.Cursor;
    while (start > 0 && f.Text[start - 1] == ' ') --start;
    while (start > 0 && f.Text[start - 1] != ' ') --start;
    f.Text.erase(start, f.Cursor - start);
    f.Cursor = start;
}

// The keys that move the cursor or change the text; false for any other.
bool Edit(FieldEdit& f, int key) {
    switch (key) {
    case Key::Del: DeleteAt(f); return true;
    case Key::Home:
    case CtrlA: f.Cursor = 0; return true;
    case Key::End: f.Cursor = EndPosition(f); return true;
    case CtrlE: f.Cursor = f.Text.size(); return true;
    case CtrlK: f.Text.erase(f.Cursor); return true;
    case CtrlU:
        f.Text.erase(0, f.Cursor);
        f.Cursor = 0;
        return true;
    case CtrlW: KillWordBefore(f); return true;
    case Key::Ins: f.Insert = !f.Insert; return true;
    case Key::AltC:
        f.Text.clear();
        f.Cursor = 0;
        return true;
    case Key::AltR:
        f.Text = f.Initial;
        f.Cursor = std::min(f.Cursor, f.Text.size());
        return true;
    default: return false;
    }
}

// Backspace and Left end the edit in the first position. Right ends it only
// where the field can hold no more: after the last character of a field that
// is not full it stays, so a held Right never accepts the field by surprise.
bool Move(FieldEdit& f, int key) {
    switch (key) {
    case Key::Backspace:
        if (f.Cursor == 0) return false;
        --f.Cursor;
        DeleteAt(f);
        return true;
    case Key::Left:
        if (f.Cursor == 0) return false;
        --f.Cursor;
        return true;
    case Key::Right:
        if (f.Cursor < f.Text.size()) ++f.Cursor;
        else if (HostLength(f.Text) >= f.Limit) return false;
        return true;
    default: return false;
    }
}
}  // namespace

std::size_t HostLength(std::string_view cp437Text) {
    std::size_t length = 0;
    for (char c : cp437Text) length += CharLength(c);
    return length;
}

FieldEdit StartEdit(std::string_view initial, std::size_t limit) {
    FieldEdit f;
    f.Limit = limit;
    std::size_t used = 0;
    for (char c : initial) {
        if (used + CharLength(c) > limit) break;
        used += CharLength(c);
        f.Text += c;
    }
    f.Initial = f.Text;
    return f;
}

int EditKey(FieldEdit& f, int key) {
    if (IsTypable(key)) {
        TypeCharacter(f, static_cast<char>(key));
        return 0;
    }
    if (Edit(f, key) || Move(f, key)) return 0;
    return key;
}

void InsertPasted(FieldEdit& f, std::string_view pasted) {
    std::string kept;
    std::size_t room = f.Limit - std::min(f.Limit, HostLength(f.Text));
    for (char c : pasted) {
        auto code = static_cast<unsigned char>(c);
        if (code < 32 || code == 127) continue;  // controls, line breaks and DEL
        if (CharLength(c) > room) break;
        room -= CharLength(c);
        kept += c;
    }
    f.Text.insert(f.Cursor, kept);
    f.Cursor += kept.size();
}

void KeepCursorShown(FieldEdit& f, int width) {
    auto cells = static_cast<std::size_t>(std::max(width, 1));
    // No blank cells at the end while text is hidden at the start; the cell
    // after the text is the cursor's when it appends.
    std::size_t used = f.Text.size() + 1;
    if (used < f.First + cells) f.First = used > cells ? used - cells : 0;
    if (f.Cursor < f.First) f.First = f.Cursor;
    if (f.Cursor >= f.First + cells) f.First = f.Cursor - cells + 1;
}

std::string ShownCells(const FieldEdit& f, int width) {
    auto cells = static_cast<std::size_t>(std::max(width, 0));
    std::string shown = f.First < f.Text.size() ? f.Text.substr(f.First, cells) : std::string();
    shown.resize(cells, ' ');
    return shown;
}
