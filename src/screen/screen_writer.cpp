/*
 * Draws through the console's Display and takes keys through its Keys. The message on the layout's
 * last row is also kept in con.Shown, with a flag for host text, so that RedrawStatus can write it
 * again at a new size without its sender. Both ways of showing a message clear the row first, then
 * store, draw and report it to StatusObserver.
 */
#include "screen/screen_writer.h"

#include "platform/clock.h"
#include "screen/layout.h"

namespace {
constexpr int PauseTicks = 18;
}  // namespace

void VPRINT(Console& con, std::string_view text, int row, int column, std::uint8_t colour) {
    con.Display.Put(row, column, text, colour);
}

void VPRINTText(Console& con, std::string_view hostText, int row, int column, std::uint8_t colour) {
    con.Display.PutText(row, column, hostText, colour);
}

void ClearBox(Console& con, int top, int left, int bottom, int right, std::uint8_t colour) {
    con.Display.Fill(top, left, bottom, right, ' ', colour);
}

void ClearStatus(Console& con) {
    VPRINT(con, std::string(static_cast<std::size_t>(con.ScreenColumns()), ' '), con.ScreenRows(), 1,
           con.NormalColour);
    con.Shown->StatusText.clear();
    con.Shown->StatusIsHostText = false;
}

// The observer gets the whole text, even when the row shows only its start. RedrawStatus does not
// call it, so a resize reports no message a second time.
void ShowStatus(Console& con, std::string_view text) {
    ClearStatus(con);
    con.Shown->StatusText = text;
    RedrawStatus(con);
    if (con.StatusObserver) con.StatusObserver(text);
}

// A long message stays in its row rather than running into the next.
void RedrawStatus(Console& con) {
    std::string_view text = con.Shown->StatusText;
    if (con.Shown->StatusIsHostText) {
        VPRINTText(con, text, con.ScreenRows(), 1, con.NormalColour);
        return;
    }
    // With 80 columns, a message of 100 bytes shows its first 80; substr leaves a shorter one
    // whole.
    VPRINT(con, text.substr(0, static_cast<std::size_t>(con.ScreenColumns())), con.ScreenRows(), 1,
           con.NormalColour);
}

void ShowStatusText(Console& con, std::string_view hostText) {
    ClearStatus(con);
    con.Shown->StatusText = hostText;
    // Set after ClearStatus, which resets it; in the other order the UTF-8 bytes would be drawn as
    // code page 437.
    con.Shown->StatusIsHostText = true;
    RedrawStatus(con);
    if (con.StatusObserver) con.StatusObserver(hostText);
}

void ClearWorkArea(Console& con) {
    ClearBox(con, 1, 1, con.ScreenRows(), con.ScreenColumns(), con.NormalColour);
    con.Shown->StatusText.clear();
    // Otherwise the next resize would draw the help panel again over the cleared area.
    con.Shown->PanelShown = false;
}

std::string PadCut(std::string_view text, int width) {
    // A negative width would turn into a huge size in the casts below. PadCut("abc", 5) gives
    // "abc" and two blanks, PadCut("abcdef", 4) gives "abcd".
    if (width <= 0) return {};
    std::string result(text.substr(0, static_cast<std::size_t>(width)));
    result.resize(static_cast<std::size_t>(width), ' ');
    return result;
}

int WaitKey(Console& con) { return con.Keys.ReadKey(); }

void BriefPause(Console& con) {
    // A key typed ahead would end the pause at its first tick.
    con.Keys.DiscardWaiting();
    con.Display.Flush();
    for (int tick = 0; tick < PauseTicks; ++tick)
        if (con.Keys.WaitForKey(ClockTick)) return;
}

void ClearScreen(Console& con) {
    // Goes by the Display's own size, not the layout's, so rows below a 25-row layout are blanked
    // too.
    con.Display.Fill(1, 1, con.Display.Rows(), con.Display.Columns(), ' ', 0x07);
    con.Display.PlaceCursor(1, 1);
}

void PrintLine(Console& con, std::string_view text) { con.Display.PrintLine(text); }

void AnyKeyPrompt(Console& con) {
    PrintLine(con, "");
    PrintLine(con, " - any key -");
    WaitKey(con);
    con.Display.Resume();
}

void AnyKeyWhenFailed(Console& con, int status) {
    if (status != 0) AnyKeyPrompt(con);
}

void HideCursor(Console& con) { con.Display.SetCursorVisible(false); }

void ShowCursor(Console& con) { con.Display.SetCursorVisible(true); }

void PlaceCursor(Console& con, int row, int column) { con.Display.PlaceCursor(row, column); }
