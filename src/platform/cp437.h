#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Code page 437: every byte 0..255 has a glyph; the screen shows bytes, not controls.
namespace Cp437 {
// The Unicode code point shown for a code page 437 byte.
char32_t ToUnicode(std::uint8_t code);
// The code page 437 byte for a code point, or 0 when the page has no such glyph.
std::uint8_t FromUnicode(char32_t codePoint);
// The byte whose glyph the code point is, controls' glyphs included; 0 when none.
std::uint8_t GlyphByte(char32_t codePoint);
// Host (UTF-8) text as code page 437; control characters, characters without
// a glyph and each byte that is no UTF-8 become '?'.
std::string FromUtf8(std::string_view hostText);
// Code page 437 text as UTF-8, each byte as its glyph (controls too).
std::string ToUtf8(std::string_view cp437Text);
// Lower-case ASCII letters; other bytes unchanged.
std::string Lower(std::string_view text);
std::string Upper(std::string_view text);
}  // namespace Cp437
