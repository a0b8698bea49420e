#include "screen/field_edit.h"

#include <algorithm>

#include "platform/key_codes.h"
#include "platform/shown_text.h"
#include "platform/utf8.h"

namespace {
// Ctrl keys that edit as in a readline prompt instead of ending the field.
constexpr int CtrlA = 1;
constexpr int CtrlE = 5;
constexpr int CtrlK = 11;
constexpr int CtrlU = 21;
constexpr int CtrlW = 23;

bool JoinsBefore(std::string_view rest) {
    Utf8::Char c = Utf8::Front(rest);
    return c.Valid && !Utf8::IsControl(c.Code) && Shown::Width(rest.substr(0, c.Used)) == 0;
}

// The position after the character at `at`, with the marks that join it.
std::size_t NextStop(std::string_view text, std::size_t at) {
    if (at >= text.size()) return text.size();
    at += Utf8::Front(text.substr(at)).Used;
    while (at < text.size() && JoinsBefore(text.substr(at))) at += Utf8::Front(text.substr(at)).Used;
    return at;
}

// The start of the character before `at`; text is read from its start, as
// only there is a character's first byte known for sure.
std::size_t PreviousStop(std::string_view text, std::size_t at) {
    std::size_t stop = 0;
    for (std::size_t next = NextStop(text, 0); next < at; next = NextStop(text, next)) stop = next;
    return stop;
}

// The stop at or before `at`.
std::size_t StopAtOrBefore(std::string_view text, std::size_t at) {
    std::size_t stop = 0;
    for (std::size_t next = 0; next <= at && next < text.size(); next = NextStop(text, next))
        stop = next;
    return at >= text.size() ? text.size() : stop;
}

// Whether `added` bytes may take the place of `removed` within the limit.
bool Fits(const FieldEdit& f, std::size_t added, std::size_t removed) {
    return f.Text.size() - removed + added <= f.Limit;
}

void TypeCharacter(FieldEdit& f, char32_t code) {
    std::string typed;
    Utf8::Append(typed, code);
    bool replace = !f.Insert && f.Cursor < f.Text.size();
    std::size_t removed = replace ? NextStop(f.Text, f.Cursor) - f.Cursor : 0;
    if (!Fits(f, typed.size(), removed)) return;
    f.Text.replace(f.Cursor, removed, typed);
    f.Cursor += typed.size();
}

void DeleteAt(FieldEdit& f) { f.Text.erase(f.Cursor, NextStop(f.Text, f.Cursor) - f.Cursor); }

// After the last non-blank character; the first position when all is blank.
std::size_t EndPosition(const FieldEdit& f) {
    std::size_t last = f.Text.find_last_not_of(' ');
    return last == std::string::npos ? 0 : last + 1;
}

// Back over blanks, then over the word before them, as readline's Ctrl-W.
// A blank is never part of a longer UTF-8 sequence, so bytes will do.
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
        f.Cursor = StopAtOrBefore(f.Text, f.Cursor);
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
        f.Cursor = PreviousStop(f.Text, f.Cursor);
        DeleteAt(f);
        return true;
    case Key::Left:
        if (f.Cursor == 0) return false;
        f.Cursor = PreviousStop(f.Text, f.Cursor);
        return true;
    case Key::Right:
        if (f.Cursor < f.Text.size()) f.Cursor = NextStop(f.Text, f.Cursor);
        else if (f.Text.size() >= f.Limit) return false;
        return true;
    default: return false;
    }
}

int Cells(std::string_view text, std::size_t from, std::size_t to) {
    return Shown::Width(text.substr(from, to - from));
}
}  // namespace

FieldEdit StartEdit(std::string_view initial, std::size_t limit) {
    FieldEdit f;
    f.Limit = limit;
    std::size_t end = 0;
    for (std::size_t next = NextStop(initial, 0); next <= limit && end < initial.size();
         next = NextStop(initial, next))
        end = next;
    f.Text = initial.substr(0, end);
    f.Initial = f.Text;
    return f;
}

int EditKey(FieldEdit& f, int key) {
    if (char32_t typed = Key::TypedChar(key); typed != 0) {
        TypeCharacter(f, typed);
        return 0;
    }
    if (Edit(f, key) || Move(f, key)) return 0;
    return key;
}

void InsertPasted(FieldEdit& f, std::string_view pasted) {
    std::string kept;
    std::size_t room = f.Limit - std::min(f.Limit, f.Text.size());
    while (!pasted.empty()) {
        Utf8::Char c = Utf8::Front(pasted);
        std::string_view bytes = pasted.substr(0, c.Used);
        pasted.remove_prefix(c.Used);
        if (c.Valid && Utf8::IsControl(c.Code)) continue;  // controls, line breaks and DEL
        if (bytes.size() > room) break;
        room -= bytes.size();
        kept += bytes;
    }
    f.Text.insert(f.Cursor, kept);
    f.Cursor += kept.size();
}

void KeepCursorShown(FieldEdit& f, int width) {
    int cells = std::max(width, 1);
    f.First = std::min(StopAtOrBefore(f.Text, f.First), f.Text.size());
    // No blank cells at the end while text is hidden at the start; the cell
    // after the text is the cursor's when it appends.
    while (f.First > 0) {
        std::size_t before = PreviousStop(f.Text, f.First);
        if (Cells(f.Text, before, f.Text.size()) + 1 > cells) break;
        f.First = before;
    }
    if (f.Cursor < f.First) f.First = f.Cursor;
    // The cursor's own character is shown whole, however wide.
    std::size_t after = NextStop(f.Text, f.Cursor);
    int own = f.Cursor < f.Text.size() ? Cells(f.Text, f.Cursor, after) : 1;
    while (f.First < f.Cursor && Cells(f.Text, f.First, f.Cursor) + own > cells)
        f.First = NextStop(f.Text, f.First);
}

std::string ShownCells(const FieldEdit& f, int width) {
    std::string_view text(f.Text);
    return Shown::Fit(f.First < text.size() ? text.substr(f.First) : std::string_view(),
                      std::max(width, 0));
}

int CursorCell(const FieldEdit& f) { return Cells(f.Text, f.First, std::max(f.First, f.Cursor)); }
