#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "screen/console.h"

// The few primitives every screen of the program is drawn with. Texts are
// code page 437 bytes; rows and columns count from 1.

void VPRINT(Console& con, std::string_view text, int row, int column, std::uint8_t colour);
// Host text (names, paths), UTF-8, shown as the characters it holds.
void VPRINTText(Console& con, std::string_view hostText, int row, int column, std::uint8_t colour);
// Fills the rectangle, all four bounds included, with blanks.
void ClearBox(Console& con, int top, int left, int bottom, int right, std::uint8_t colour);
// Every row and column of the layout, in NormalColour.
void ClearWorkArea(Console& con);
void ClearStatus(Console& con);
void ShowStatus(Console& con, std::string_view text);
// Writes the StatusLine's message again, as after a resize.
void RedrawStatus(Console& con);
// ShowStatus of host text, UTF-8: a message that carries names on disk.
void ShowStatusText(Console& con, std::string_view hostText);
// The text made exactly `width` characters long: padded with blanks or cut.
std::string PadCut(std::string_view text, int width);
// Waits for one key and takes it; a key typed ahead ends the wait at once.
int WaitKey(Console& con);
// Drops typed keys, then waits about a second; a key pressed meanwhile ends
// the pause and stays pending as the next key read.
void BriefPause(Console& con);
void ClearScreen(Console& con);
void PrintLine(Console& con, std::string_view text);
// Below an outside program's output, an empty line and " - any key -"; the
// output stays until a key is pressed, and that key is no command.
void AnyKeyPrompt(Console& con);
// AnyKeyPrompt after a program that failed (a status other than 0), so
// that what it said about the failure can be read.
void AnyKeyWhenFailed(Console& con, int status);
void HideCursor(Console& con);
void ShowCursor(Console& con);
void PlaceCursor(Console& con, int row, int column);
