#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Host text is read by one rule everywhere: a well-formed UTF-8 sequence is
// the character it encodes; any other byte stands alone, as its code page 437
// glyph. Overlong forms, surrogates and values past U+10FFFF are not
// well-formed, so each of their bytes stands alone too.
namespace Utf8 {
struct Char {
    std::size_t Used = 1;  // the sequence's bytes, or 1 for a byte alone
    char32_t Code = 0;     // the character, or the lone byte's glyph
    bool Valid = false;    // false for a byte that is no UTF-8
};

// The character at the front of `bytes`, which must not be empty.
Char Front(std::string_view bytes);

// True while `bytes` is the start of a well-formed sequence that more bytes
// could finish: text that arrives in pieces may have been cut there.
bool Unfinished(std::string_view bytes);

// C0 and C1 controls and DEL: a terminal takes them as commands, so they are
// never sent to one as text.
bool IsControl(char32_t code);

// Appends the UTF-8 form of a character.
void Append(std::string& out, char32_t code);
}  // namespace Utf8
