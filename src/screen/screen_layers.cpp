#include "screen/screen_layers.h"

#include <algorithm>
#include <string>

#include "screen/screen_writer.h"

namespace {
constexpr std::string_view TooSmall = "terminal too small";
}  // namespace

ScreenLayer::ScreenLayer(Console& con, std::function<void()> draw)
    : shown_(con.Shown), draw_(std::move(draw)) {
    shown_->Layers.push_back(&draw_);
}

ScreenLayer::~ScreenLayer() {
    auto& layers = shown_->Layers;
    layers.erase(std::remove(layers.begin(), layers.end(), &draw_), layers.end());
}

void FollowScreenSize(Console& con, bool twentyFiveRows) {
    con.FollowsScreen = true;
    con.TwentyFiveRows = twentyFiveRows;
    con.Keys.OnResize([&con] { return RedrawForSize(con); });
}

// The layers draw from the bottom up over a cleared screen; the StatusLine's
// message goes first so that a field on it is drawn over it.
bool RedrawForSize(Console& con) {
    Screen& screen = con.Display;
    if (!RoomForLayout(screen.Rows(), screen.Columns())) {
        screen.Fill(1, 1, screen.Rows(), screen.Columns(), ' ', con.NormalColour);
        screen.Put(1, 1, TooSmall.substr(0, static_cast<std::size_t>(screen.Columns())),
                   con.NormalColour);
        if (screen.CursorVisible()) con.Shown->CursorHidden = true;
        screen.SetCursorVisible(false);
        return false;
    }
    con.FiftyLineMode = con.FollowsScreen ? con.ScreenRows() == Layout::FiftyLineRows
                                          : con.FiftyLineMode;
    if (con.Shown->CursorHidden) screen.SetCursorVisible(true);
    con.Shown->CursorHidden = false;
    ClearBox(con, 1, 1, con.ScreenRows(), con.ScreenColumns(), con.NormalColour);
    RedrawStatus(con);
    // A layer may add or drop layers while it draws (none does); go by a copy.
    std::vector<const std::function<void()>*> layers = con.Shown->Layers;
    for (const std::function<void()>* draw : layers) (*draw)();
    return true;
}
