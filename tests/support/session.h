#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "drive.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/scripted_keyboard.h"
#include "state/trov.h"

// A key no keyboard delivers: where a script holds it, the session keeps a
// picture of the screen as the program has drawn it at that moment.
constexpr int Snap = 0x7fff;

// What the screen showed at one moment.
struct ScreenShot {
    std::vector<std::string> Glyphs;  // row r at index r - 1, as UTF-8
    std::vector<std::vector<Cell>> Cells;
    int CursorRow = 0, CursorColumn = 0;
    bool CursorVisible = false;
    CursorShape Shape = CursorShape::Underline;

    const std::string& Row(int row) const { return Glyphs.at(row - 1); }
    std::uint8_t Attr(int row, int column) const { return Cells.at(row - 1).at(column - 1).Attr; }
};

// Scripted keys that take a ScreenShot wherever the script holds Snap.
class SnappingKeyboard : public ScriptedKeyboard {
public:
    SnappingKeyboard(const MemoryScreen& screen, std::vector<int> keys)
        : ScriptedKeyboard(std::move(keys)), screen_(screen) {}
    std::vector<ScreenShot> Shots;
    // Runs after each shot, so a test can change the world at that moment.
    std::function<void(std::size_t shot)> AfterSnap;

protected:
    int Arrive(Timeout timeout) override;

private:
    const MemoryScreen& screen_;
};

// Keys("ab", Key::Enter, Pasted("x y"), "n"): strings are typed character by
// character; lists of script entries (a paste, a burst) are taken as they are.
std::vector<int> Keys(std::initializer_list<std::variant<const char*, int, std::vector<int>>> parts);
// A paste of `text` in a script.
inline std::vector<int> Pasted(std::string_view text) { return ScriptedKeyboard::Paste(text); }

// The real program on a memory screen with a scripted keyboard over
// temporary drives. The process's working directory is the start directory.
class Session {
public:
    Session(Drive& drive, std::vector<int> keys, std::string commandTail = "", int rows = 25);
    Session(std::vector<Drive*> drives, std::vector<int> keys, std::string commandTail = "",
            int rows = 25);

    // Start-up, the command loop and the exit path, as `trov` runs them.
    void Run(bool noColour = false);
    // Starts in a directory below the first drive's root instead of the root.
    void StartIn(const std::string& relative);

    bool StatusShown(const std::string& text) const;
    std::string Row(int row) const { return Screen.RowGlyphs(row); }
    std::string RowText(int row) const { return Screen.RowText(row); }
    const ScreenShot& Shot(std::size_t n = 0) const { return Keyboard.Shots.at(n); }

    MemoryScreen Screen;
    SnappingKeyboard Keyboard;
    FileSystem Files;
    CommandShell Shell;  // /bin/sh unless a test sets Shell.Settings
    Platform Io;
    Trov App;
    std::vector<std::string> StatusLog;
    std::string CommandTail;

    // Every command line the program runs is noted in the drive's bin/lines,
    // one a line, then run by /bin/sh.
    void RecordCommandLines(Drive& drive);

private:
    static std::vector<DriveRoot> Roots(const std::vector<Drive*>& drives);
};
