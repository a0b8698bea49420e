// Shows each key the terminal keyboard decodes, for the end-to-end tests:
//   key_echo [LOG]   each code also goes to LOG, one per line; 'q' ends.
// It also shows a few screen features the tests read back: glyphs, colours,
// the cursor shapes, and a handing over to the shell and back ('s').
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/terminal_keyboard.h"
#include "platform/terminal_screen.h"

namespace {
void DrawFrame(Screen& screen) {
    screen.Fill(1, 1, screen.Rows(), screen.Columns(), ' ', 0x07);
    screen.Put(1, 1, "key_echo ready", 0x1F);
    screen.Put(3, 1, "pid=" + std::to_string(getpid()), 0x07);
    std::string rows = "grid=" + std::to_string(screen.Rows()) + "x" + std::to_string(screen.Columns());
    screen.Put(4, 1, rows, 0x07);
    screen.Put(5, 1, "glyphs:\x10\xb3\xc4\x82", 0x70);
    screen.Put(screen.Rows(), 1, "bottom row", 0x1E);
    screen.Put(1, screen.Columns() - 4, "right", 0x0F);
}

std::string lastKey;

void ShowKey(Screen& screen) {
    screen.Fill(2, 1, 2, 40, ' ', 0x07);
    screen.Put(2, 1, lastKey, 0x07);
}

void ShowKey(Screen& screen, int count, int key) {
    lastKey = "n=" + std::to_string(count) + " key=" + std::to_string(key);
    ShowKey(screen);
}

void Log(std::FILE* log, int key) {
    if (log == nullptr) return;
    std::fprintf(log, "%d\n", key);
    std::fflush(log);
}

// 'i' and 'o' switch the cursor shape, 'h' hides it, 's' runs a shell step.
void Act(TerminalScreen& screen, Keyboard& keys, int key) {
    if (key == 'i') screen.SetCursorShape(CursorShape::Half);
    if (key == 'o') screen.SetCursorShape(CursorShape::Underline);
    if (key == 'h') screen.SetCursorVisible(!screen.CursorVisible());
    if (key == 's') {
        screen.Suspend();
        std::system("echo shell-step");
        screen.PrintLine(" - any key -");
        keys.ReadKey();
        screen.Resume();
    }
}
}  // namespace

int main(int argc, char** argv) {
    std::FILE* log = argc > 1 ? std::fopen(argv[1], "w") : nullptr;
    TerminalScreen screen;
    if (!screen.Ready()) {
        std::fprintf(stderr, "key_echo: no terminal\n");
        return 1;
    }
    TerminalKeyboard keys(screen);
    DrawFrame(screen);
    // The frame follows the grid, which follows the terminal's size.
    keys.OnResize([&screen] {
        DrawFrame(screen);
        ShowKey(screen);
        return true;
    });
    screen.PlaceCursor(2, 30);
    for (int count = 1;; ++count) {
        int key = keys.ReadKey();
        Log(log, key);
        ShowKey(screen, count, key);
        if (key == 'q') break;
        Act(screen, keys, key);
    }
    if (log != nullptr) std::fclose(log);
    return 0;
}
