/*
 * Drives the view engine on a memory screen and compares what it shows with a model of the same
 * window. Engine keeps the key, mode, state and buffer that successive calls share.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/scripted_keyboard.h"
#include "screen/console.h"
#include "view_model.h"
#include "viewer/view_engine.h"

// The engine driven through its own interface, as the viewer drives it.
struct Engine {
    explicit Engine(int rows, std::string path = {})
        : Screen(rows + 1, 80), Con(Screen, Keys), Path(std::move(path)) {
        State.BottomRow = rows;
    }
    void Press(int key) {
        Key = key;
        ViewEngine(Con, Path, Key, Mode, State, Buffer);
    }
    void Goto(std::int64_t target) {
        // Offset 0 is also the state without a request, so Goto(0) does the same as Press(0).
        State.GotoOffset = target;
        Press(0);
    }
    MemoryScreen Screen;
    ScriptedKeyboard Keys;
    // Built from Screen and Keys, so it has to be declared after both.
    Console Con;
    std::string Path;
    ViewState State;
    ViewBuffer Buffer;
    int Key = 0;
    int Mode = ViewMode::Open;
};

// The engine's window and top line are the model's, row by row.
inline void ExpectSame(ViewModel& model, const Engine& engine, const std::string& step) {
    // A failed ASSERT leaves only this function; the calling test runs on.
    std::vector<std::string> rows = model.Draw();
    ASSERT_EQ(engine.State.TopOffset, model.TopOffset()) << step;
    ASSERT_EQ(engine.State.TopLine, model.TopLine()) << step;
    for (int r = 1; r <= static_cast<int>(rows.size()); ++r)
        ASSERT_EQ(engine.Screen.RowText(r), rows[r - 1]) << step << ", row " << r;
}
