/*
 * Gives the viewer tests a console on a memory screen, a scripted keyboard and a drive of their
 * own. Tests queue keys with Type, run the viewer with View, then read the result through Row and
 * Shown.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "drive.h"
#include "state_home.h"
#include "platform/file_system.h"
#include "platform/key_codes.h"
#include "platform/screen.h"
#include "platform/scripted_keyboard.h"
#include "viewer/bookmark_store.h"
#include "viewer/view_file.h"

// Scripted keys that can do something to the world as one key arrives.
class ActingKeyboard : public ScriptedKeyboard {
public:
    int Trigger = 0;
    std::function<void()> Action;

protected:
    int Arrive(Timeout timeout) override {
        int key = ScriptedKeyboard::Arrive(timeout);
        // The action runs after the key is taken but before the reader gets it, so the change is
        // in place when the viewer acts on the key. It is then cleared and runs once.
        if (key == Trigger && Action) {
            Action();
            Action = nullptr;
        }
        return key;
    }
};

inline std::string Lines(int first, int last) {
    std::string text;
    for (int i = first; i <= last; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

// The text must be at most 80 bytes, or the subtraction wraps round. HelpTail takes 68, which
// leaves 12 for the file name.
inline std::string Padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

inline const std::string HelpTail =
    " (f)ind, (a)gain, (b)ookmark, (g)oto bookmark, (l)ine, (e)dit, (esc)";

// One viewing of a file on a memory screen; the StatusLine messages are logged.
class ViewerTest : public ::testing::Test {
protected:
    ViewerTest() : con(screen, keys) {
        con.StatusObserver = [this](std::string_view text) { log.emplace_back(text); };
    }

    void Type(std::initializer_list<int> list) {
        for (int k : list) keys.Type(k);
    }
    void View(const std::string& name = "f.txt", bool fifty = false) {
        log.clear();
        ViewFile(con, files, drive.Path(name), name, 0x1F, fifty);
    }
    bool Shown(const std::string& text) const {
        return std::find(log.begin(), log.end(), text) != log.end();
    }
    std::string Row(int row) const { return screen.RowText(row); }

    StateHome state;
    Drive drive;
    // Uses drive.Root(), so drive has to be declared above it.
    FileSystem files{{{'C', drive.Root()}}, drive.Root()};
    MemoryScreen screen{25, 80};
    ActingKeyboard keys;
    Console con;
    std::vector<std::string> log;
};
