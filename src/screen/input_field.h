#pragma once
#include <cstdint>
#include <string>

#include "screen/console.h"

// Edits `inputText` in place in a field of its own width at (row, column) and
// returns the key that ended the edit (the ExitKey).
int InputField(Console& con, std::string& inputText, int row, int column, std::uint8_t colour);
// Waits for y or n (Enter counts as yes, Esc as no); other keys are ignored.
bool AskYesNo(Console& con);

// The usual prompt: the text on the StatusLine, a field after it pre-filled
// with `initial`. Returns the answer without trailing blanks, and the ExitKey.
struct PromptAnswer {
    std::string Text;
    int ExitKey = 0;
    bool Abandoned() const { return ExitKey == 27; }
};
PromptAnswer AskOnStatusLine(Console& con, std::string_view prompt, std::string_view initial,
                             int width);
