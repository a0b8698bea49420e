/*
 * Runs the viewer one call at a time. Opening resets the position and draws the first page; later
 * calls carry out a pending jump, then the key handed in, and poll for the next key. Key, mode and
 * state must be passed back in, as progress between calls is kept there and in the buffer.
 */
#include "viewer/view_engine.h"

#include <climits>

#include "platform/key_codes.h"

namespace {

// Carries out a movement key; false for any other key.
bool Move(int key, ViewState& state, ViewBuffer& buffer) {
    switch (key) {
    case Key::Down: MoveDown(state, buffer); return true;
    case Key::Up: MoveUp(state, buffer); return true;
    case Key::PgDn: MovePageDown(state, buffer); return true;
    case Key::PgUp: MovePageUp(state, buffer); return true;
    case Key::End: MoveEnd(state, buffer); return true;
    case Key::Home: MoveHome(state, buffer); return true;
    case Key::Right:
        // Kept within int; at either limit the key still counts as a movement, so the window is
        // redrawn.
        if (state.HorizontalOffset < INT_MAX) ++state.HorizontalOffset;
        return true;
    case Key::Left:
        if (state.HorizontalOffset > 0) --state.HorizontalOffset;
        return true;
    default: return false;
    }
}

void OpenAndDraw(Console& con, const std::string& hostPath, ViewState& state, ViewBuffer& buffer) {
    state.HorizontalOffset = 0;
    state.TopOffset = 0;
    state.TopLine = 1;
    state.GotoOffset = 0;
    if (buffer.Open(hostPath) != 0) return;
    DrawWindow(con, state, buffer);
}

void Continue(Console& con, int key, ViewState& state, ViewBuffer& buffer) {
    // The jump goes first, so the key moves on from the line jumped to; 0 means none is pending.
    if (state.GotoOffset > 0) {
        MoveToOffset(state, buffer, state.GotoOffset);
        DrawWindow(con, state, buffer);
    }
    if (Move(key, state, buffer)) DrawWindow(con, state, buffer);
}

}  // namespace

void ViewEngine(Console& con, const std::string& hostPath, int& key, int& mode, ViewState& state,
                ViewBuffer& buffer) {
    if (mode == ViewMode::Close) {
        buffer.Close();
        state.GotoOffset = 0;
        return;
    }
    if (mode == ViewMode::Open) {
        // No key is read yet: the viewer could not act on it before its
        // first continue call, and a typed-ahead key would be lost.
        OpenAndDraw(con, hostPath, state, buffer);
        key = Key::None;
        if (buffer.IsOpen()) mode = ViewMode::Continue;
        return;
    }
    Continue(con, key, state, buffer);
    // Used up here, or the next call would jump again.
    state.GotoOffset = 0;
    key = con.Keys.PollKey();
}
