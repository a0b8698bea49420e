#pragma once

// Keys arrive as PC codes: the character code of an ordinary key (1 to 255, code
// page 437), or minus the PC scan code of an extended key. 0 means no key. A
// printable character code page 437 lacks arrives as Unicode(its code point),
// above every PC code, so only text fields take it.
namespace Key {
constexpr int None = 0;
constexpr int CtrlE = 5;
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int CtrlL = 12;  // redraw, as in most terminal programs
constexpr int Enter = 13;
constexpr int Esc = 27;
constexpr int Space = 32;

constexpr int Home = -71;
constexpr int Up = -72;
constexpr int PgUp = -73;
constexpr int Left = -75;
constexpr int Right = -77;
constexpr int End = -79;
constexpr int Down = -80;
constexpr int PgDn = -81;
constexpr int Ins = -82;
constexpr int Del = -83;
constexpr int F1 = -59;
constexpr int F10 = -68;
constexpr int AltC = -46;
constexpr int AltR = -19;
// No PC key: a paste arrived, its text apart from the keys (Keyboard::ReadInput).
constexpr int Paste = -0x100;
// No PC key: the screen changed its size (Keyboard::OnResize).
constexpr int Resize = -0x101;

constexpr int UnicodeBase = 0x200000;
constexpr int Unicode(char32_t code) { return UnicodeBase + static_cast<int>(code); }
// The character a key types: 32 to 255 by code page 437, a Unicode key's
// own; 0 for every other key.
char32_t TypedChar(int key);

// Minus the PC scan code of Alt and the letter, or 0 for a byte that is no letter.
int AltLetter(char letter);
// A key of a small ASCII letter as the key of its capital; any other key as it is.
int UpperCase(int key);

constexpr int Function(int n) { return -(58 + n); }  // F1..F10
}  // namespace Key
