#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "screen/console.h"

// What a field holds at most, in bytes of host (UTF-8) text, as Linux counts them.
constexpr std::size_t PathLimit = 4096;  // PATH_MAX: paths, file names, commands
constexpr std::size_t LineLimit = 2048;  // LINE_MAX: a text to look for

// Where a field lies: `Width` cells from (Row, Column), holding up to `Limit`.
struct FieldPlace {
    int Row = 0;
    int Column = 0;
    int Width = 0;
    std::size_t Limit = PathLimit;
    std::uint8_t Colour = 0x1F;
};

// Edits `inputText` in place in a field whose text scrolls past its cells and
// returns the key that ended the edit (the ExitKey). Typing and pasting never
// end it; when a key other than Enter or Esc does, the keys typed after it
// are dropped, since they were meant for the field.
int InputField(Console& con, std::string& inputText, const FieldPlace& place);
// Waits for y or n (Enter counts as yes, Esc as no); other keys are ignored.
bool AskYesNo(Console& con);

// The usual prompt: the text on the StatusLine, a field of `width` cells after
// it pre-filled with `initial`. Returns the answer without trailing blanks,
// and the ExitKey.
struct PromptAnswer {
    std::string Text;
    int ExitKey = 0;
    bool Abandoned() const { return ExitKey == 27; }
};
PromptAnswer AskOnStatusLine(Console& con, std::string_view prompt, std::string_view initial, int width,
                             std::size_t limit = PathLimit);
