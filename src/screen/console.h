#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "screen/layout.h"

// What the screen shows now, kept so that a resize can draw it all again at
// the new size: the screens that wait for keys, bottom first, each drawing
// itself from its own state; the StatusLine's message; the help panel.
struct ShownScreen {
    std::vector<const std::function<void()>*> Layers;
    std::string StatusText;
    bool StatusIsHostText = false;  // UTF-8 names on disk, not code page 437
    bool PanelShown = false;
    // The cursor was hidden for a screen too small, to be shown again.
    bool CursorHidden = false;
};

// The screen and keyboard with the colours and layout every drawing uses.
struct Console {
    Console(Screen& display, Keyboard& keys) : Display(display), Keys(keys) {}

    Screen& Display;
    Keyboard& Keys;
    std::uint8_t NormalColour = 0x1F;
    std::uint8_t HilightColour = 0x1E;
    bool FiftyLineMode = false;
    // The file manager's screens follow the screen's size; without this they
    // are 80 columns by 25 rows, or 50 in FiftyLineMode.
    bool FollowsScreen = false;
    // /V: 25 rows at most, whatever the screen's height.
    bool TwentyFiveRows = false;
    // Sees every StatusLine message; tests log them.
    std::function<void(std::string_view)> StatusObserver;
    // Shared by the copies of a console: there is one screen.
    std::shared_ptr<ShownScreen> Shown = std::make_shared<ShownScreen>();

    ScreenLayout Geometry() const {
        if (FollowsScreen) return LayoutFor(Display.Rows(), Display.Columns(), TwentyFiveRows);
        return {FiftyLineMode ? Layout::FiftyLineRows : Layout::ScreenRows, Layout::ScreenColumns};
    }
    int ScreenRows() const { return Geometry().Rows; }
    int ScreenColumns() const { return Geometry().Columns; }
};
