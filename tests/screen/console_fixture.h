/*
 * Gives tests a console that reads scripted keys, draws into memory and logs each status text it
 * reports.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scripted_keyboard.h"
#include "platform/screen.h"
#include "screen/console.h"

// A console on a memory screen, its keys scripted.
struct ConsoleFixture : ::testing::Test {
    MemoryScreen Screen{25, 80};
    ScriptedKeyboard Keyboard;
    // Built from the screen and the keyboard, so it is declared after them.
    Console Con{Screen, Keyboard};
    std::vector<std::string> StatusLog;

    ConsoleFixture() {
        Con.StatusObserver = [this](std::string_view text) { StatusLog.emplace_back(text); };
    }
    void Type(const std::vector<int>& keys) {
        for (int k : keys) Keyboard.Type(k);
    }
};
