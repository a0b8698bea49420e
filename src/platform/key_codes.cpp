/*
 * Turns a letter into its Alt key code, a key into the character it types, and a small letter's
 * key into its capital's.
 */
#include "platform/key_codes.h"

#include "platform/ascii_case.h"
#include "platform/cp437.h"

namespace Key {
namespace {
// PC scan codes of the letters A..Z.
constexpr int LetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
}  // namespace

int AltLetter(char letter) {
    letter = AsciiUpper(letter);
    if (letter < 'A' || letter > 'Z') return 0;
    // Scan codes follow the rows of the keyboard, hence the table: 'c' becomes 'C', index 2, which
    // gives -46, the value of AltC.
    return -LetterScanCodes[letter - 'A'];
}

char32_t TypedChar(int key) {
    if (key >= 32 && key <= 255) return Cp437::ToUnicode(static_cast<std::uint8_t>(key));
    if (key > UnicodeBase && key <= UnicodeBase + 0x10FFFF)
        return static_cast<char32_t>(key - UnicodeBase);
    return 0;
}

int UpperCase(int key) { return key > 0 && key < 128 ? AsciiUpper(static_cast<char>(key)) : key; }
}  // namespace Key
