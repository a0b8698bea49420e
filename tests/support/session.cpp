/*
 * Runs the program in memory for a test. Keys flattens a script into key codes, the constructor
 * joins the screen, keyboard, drives and shell into the platform App works on, and Run starts it.
 * While it runs, SnappingKeyboard hands it the script and takes pictures on the way, and an
 * observer gathers status texts in StatusLog. StartIn and RecordCommandLines change the set-up, so
 * they belong before Run.
 */
#include "session.h"

#include <algorithm>
#include <unistd.h>

#include "startup/trov_program.h"
#include "state_home.h"

std::vector<int> Keys(std::initializer_list<std::variant<const char*, int, std::vector<int>>> parts) {
    std::vector<int> keys;
    for (const auto& part : parts) {
        if (const int* key = std::get_if<int>(&part)) {
            keys.push_back(*key);
            continue;
        }
        if (const auto* entries = std::get_if<std::vector<int>>(&part)) {
            keys.insert(keys.end(), entries->begin(), entries->end());
            continue;
        }
        // The cast keeps bytes above 0x7f positive where char is signed: 0xc3 becomes 195, not
        // -61.
        for (const char* c = std::get<const char*>(part); *c; ++c)
            keys.push_back(static_cast<unsigned char>(*c));
    }
    return keys;
}

int SnappingKeyboard::Arrive(Timeout timeout) {
    int key = ScriptedKeyboard::Arrive(timeout);
    // A loop, so that several Snaps in a row each take a shot and none reaches the program as a
    // key.
    while (key == Snap) {
        ScreenShot shot;
        for (int r = 1; r <= screen_.Rows(); ++r) {
            shot.Glyphs.push_back(screen_.RowGlyphs(r));
            std::vector<Cell> cells;
            for (int col = 1; col <= screen_.Columns(); ++col) cells.push_back(screen_.At(r, col));
            shot.Cells.push_back(std::move(cells));
        }
        shot.CursorRow = screen_.CursorRow();
        shot.CursorColumn = screen_.CursorColumn();
        shot.CursorVisible = screen_.CursorVisible();
        shot.Shape = screen_.Shape();
        Shots.push_back(std::move(shot));
        // Runs before the next key is fetched, so what it changes is in place when the program
        // acts on that key.
        if (AfterSnap) AfterSnap(Shots.size() - 1);
        key = ScriptedKeyboard::Arrive(timeout);
    }
    return key;
}

void Session::RecordCommandLines(Drive& drive) {
    // The script appends its second argument to "lines" beside itself, then becomes /bin/sh with
    // the same arguments, so output and exit status are those of the real shell.
    drive.WriteScript("bin/interpreter",
                      "printf '%s\\n' \"$2\" >> \"$(dirname \"$0\")/lines\"\nexec /bin/sh \"$@\"\n");
    Shell.Settings.Comspec = drive.Path("bin/interpreter");
}

void Session::StartIn(const std::string& relative) {
    std::string dir = Files.Drives().front().HostRoot + "/" + relative;
    Files = FileSystem(Files.Drives(), dir);
    if (::chdir(dir.c_str()) != 0) StatusLog.emplace_back("chdir failed");
}

std::vector<DriveRoot> Session::Roots(const std::vector<Drive*>& drives) {
    std::vector<DriveRoot> roots;
    for (Drive* d : drives) roots.push_back({d->Letter()[0], d->Root()});
    return roots;
}

Session::Session(Drive& drive, std::vector<int> keys, std::string commandTail, int rows)
    : Session(std::vector<Drive*>{&drive}, std::move(keys), std::move(commandTail), rows) {}

// The first drive is the start directory, so the list must not be empty. Members are built in the
// order the class declares them, which puts Screen before the Keyboard that refers to it.
Session::Session(std::vector<Drive*> drives, std::vector<int> keys, std::string commandTail, int rows)
    : Screen(rows, 80), Keyboard(Screen, std::move(keys)), Files(Roots(drives), drives[0]->Root()),
      Shell(Screen, {}), Io{Screen, Keyboard, Files, Shell}, App(Io),
      CommandTail(std::move(commandTail)) {
    TestStateDirectory();
    // The observer holds this, so the session must stay where it was built.
    App.Con.StatusObserver = [this](std::string_view text) { StatusLog.emplace_back(text); };
    if (::chdir(drives[0]->Root().c_str()) != 0) StatusLog.emplace_back("chdir failed");
}

void Session::Run(bool noColour) { RunTrov(App, CommandTail, noColour); }

bool Session::StatusShown(const std::string& text) const {
    // Compares whole texts, so leading spaces count, as in " 0 file(s) copied".
    return std::find(StatusLog.begin(), StatusLog.end(), text) != StatusLog.end();
}
