#pragma once
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "drive.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/scripted_keyboard.h"
#include "startup/trov.h"

// Keys("ab", Key::Enter, "n"): strings are typed character by character.
std::vector<int> Keys(std::initializer_list<std::variant<const char*, int>> parts);

// The real program on a memory screen with a scripted keyboard over
// temporary drives. The process's working directory is the start directory.
class Session {
public:
    Session(Drive& drive, std::vector<int> keys, std::string commandTail = "", int rows = 25);
    Session(std::vector<Drive*> drives, std::vector<int> keys, std::string commandTail = "",
            int rows = 25);

    // Start-up, the command loop and the exit path, as `trov` runs them.
    void Run(bool noColour = false);

    bool StatusShown(const std::string& text) const;
    std::string Row(int row) const { return Screen.RowGlyphs(row); }
    std::string RowText(int row) const { return Screen.RowText(row); }

    MemoryScreen Screen;
    ScriptedKeyboard Keyboard;
    FileSystem Files;
    Platform Io;
    Trov App;
    std::vector<std::string> StatusLog;
    std::string CommandTail;

private:
    static std::vector<DriveRoot> Roots(const std::vector<Drive*>& drives);
};
