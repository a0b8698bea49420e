#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "screen/layout.h"

// The screen and keyboard with the colours and layout every drawing uses.
struct Console {
    Console(Screen& display, Keyboard& keys) : Display(display), Keys(keys) {}

    Screen& Display;
    Keyboard& Keys;
    std::uint8_t NormalColour = 0x1F;
    std::uint8_t HilightColour = 0x1E;
    bool FiftyLineMode = false;
    // Sees every StatusLine message; tests log them.
    std::function<void(std::string_view)> StatusObserver;

    int ScreenRows() const { return FiftyLineMode ? Layout::FiftyLineRows : Layout::ScreenRows; }
};
