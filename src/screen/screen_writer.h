#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "screen/console.h"

// The few primitives every screen of the program is drawn with. Texts are
// code page 437 bytes; rows and columns count from 1.

void VPRINT(Console& con, std::string_view text, int row, int column, std::uint8_t colour);
// Fills the rectangle, all four bounds included, with blanks.
void ClearBox(Console& con, int top, int left, int bottom, int right, std::uint8_t colour);
// Every row of the layout, all 80 columns, in NormalColour.
void ClearWorkArea(Console& con);
void ClearStatus(Console& con);
void ShowStatus(Console& con, std::string_view text);
// The text made exactly `width` characters long: padded with blanks or cut.
std::string PadCut(std::string_view text, int width);
// Waits for one key and takes it; a key typed ahead ends the wait at once.
int WaitKey(Console& con);
// Drops typed keys, then waits about a second; a key pressed meanwhile ends
// the pause and stays pending as the next key read.
void BriefPause(Console& con);
void ClearScreen(Console& con);
void PrintLine(Console& con, std::string_view text);
void HideCursor(Console& con);
void ShowCursor(Console& con);
void PlaceCursor(Console& con, int row, int column);
