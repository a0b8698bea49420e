#pragma once
#include <string>

#include "screen/console.h"
#include "viewer/view_buffer.h"
#include "viewer/view_state.h"

// The engine's modes: open the file and draw the first page, carry out a
// pending GotoOffset and movement key, close the file.
namespace ViewMode {
constexpr int Open = 1;
constexpr int Continue = 3;
constexpr int Close = 5;
}  // namespace ViewMode

// One step of the display engine. `key` holds the key the previous call
// returned and comes back with the key read now, 0 when none was waiting:
// the engine never waits. Opening reads no key. A file that cannot be opened leaves the mode at
// Open and the buffer closed, with nothing drawn.
void ViewEngine(Console& con, const std::string& hostPath, int& key, int& mode, ViewState& state,
                ViewBuffer& buffer);

// The movements, one by one; the window is not drawn.
void MoveDown(ViewState& state, ViewBuffer& buffer);
void MoveUp(ViewState& state, ViewBuffer& buffer);
void MovePageDown(ViewState& state, ViewBuffer& buffer);
void MovePageUp(ViewState& state, ViewBuffer& buffer);
void MoveEnd(ViewState& state, ViewBuffer& buffer);
void MoveHome(ViewState& state, ViewBuffer& buffer);
// Brings the line holding byte `target` to the top, unless the end of the
// file is in the window and the target lies further down.
void MoveToOffset(ViewState& state, ViewBuffer& buffer, std::int64_t target);
// Draws every row of the window; sets the at-end state when the file's
// data ends inside it.
void DrawWindow(Console& con, ViewState& state, ViewBuffer& buffer);
