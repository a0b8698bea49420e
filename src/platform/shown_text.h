#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// How host text becomes what a screen shows, by one rule everywhere: a
// well-formed UTF-8 sequence is its character, any other byte its code page
// 437 glyph, and a control character (or one the C library cannot measure)
// a '?', so nothing in a name can move the terminal's cursor. Widths are the
// C library's, the table the terminal and ncursesw place characters by.
namespace Shown {
constexpr std::size_t MaxMarks = 3;

// One character as a cell holds it: the character, the combining marks that
// join it (zero after the last) and the columns it takes, 1 or 2.
struct Glyph {
    char32_t Char = U' ';
    std::array<char32_t, MaxMarks> Marks{};
    int Width = 1;
};

std::vector<Glyph> Glyphs(std::string_view hostText);
// The columns the text takes on the screen.
int Width(std::string_view hostText);
// The glyphs as UTF-8: printable characters only, whatever the text held.
std::string Utf8Of(const std::vector<Glyph>& glyphs);
std::string Safe(std::string_view hostText);
// The text exactly `cells` columns wide: padded with blanks, or cut before
// the first character that does not fit whole.
std::string Fit(std::string_view hostText, int cells);

// Widths and case need a UTF-8 character type: the user's when it is one,
// else C.UTF-8. The other categories stay "C", so numbers are never
// formatted the user's way by accident. Called once, before any thread.
void UseUtf8Locale();
}  // namespace Shown
