#pragma once
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "screen/console.h"
#include "state/file_entry.h"

// The program-wide state of the file manager, one record for each module that
// writes it; the others only read. Start-up creates the one value and every
// command receives it by reference.

// Written by the start-up and the command loop.
struct LoopState {
    bool HelpShown = false;
    std::string FileArg;
    std::string Switches;
    std::string HomeDir;
    int CommandKey = 0;
};

// The editor of a fresh start, and the one an empty name stands for.
inline constexpr std::string_view DefaultEditor = "EDIT";

// Written by the configuration file and the editor setup.
struct EditorSettings {
    std::string EditorName{DefaultEditor};
    std::string EditorSwitches;
    // What was said about configuration files that could not be used as
    // they are (a file's path, a line break, the notice): each is said once a run.
    std::vector<std::string> NoticesTold;
};

// One directory of the drive's tree as facts. The 35-character line it is
// drawn as, and stored as in TROV.CFG, is made from them where it is needed.
struct TreeEntry {
    int Depth = 0;           // 1 for the root's subdirectories; 0 for the root's own line
    std::vector<bool> Bars;  // Bars[j - 1]: the ancestor at depth j has a sibling after it
    bool HasLater = false;   // a sibling of its own is listed after it
    // With HostName, the directory's name on the host, shown as names are;
    // else text shown as it stands: the root's "c:\", or what a TROV.CFG line
    // holds after its connector when that is not how TROV would show the name.
    std::string Name;
    bool HostName = false;
    std::string TreePath;  // its DOS path, "C:\UTIL\ZIP"; empty for the root
};

constexpr int MaxTreeLines = 250;
constexpr int TreeLineWidth = 35;

// Written by the tree scan, the configuration file and the tree display; the
// drive and path commands turn SwapFlag.
struct TreeState {
    // Lines 1 to TreeCount() are Tree[0] to Tree[TreeCount() - 1].
    std::vector<TreeEntry> Tree;
    int TreeIndex = 1;
    bool SwapFlag = false;
    // How a tree too big for the table was cut; empty for a whole one.
    std::string Shortened;

    int TreeCount() const { return static_cast<int>(Tree.size()); }
};

// Written by the directory reading and the browser.
struct FileListState {
    std::vector<FileEntry> FileList;
    std::string CurrentDir;
    std::string PreviousDir;
    std::string HeaderLine;
    bool NoFiles = false;
    // The highlighted file: its shown name and the name on disk.
    int CursorIndex = 1;
    std::string CurrentFile;
    std::string CurrentRealName;
    // The highlighted file as messages name it, UTF-8 (SpokenName).
    std::string CurrentSpoken;

    int FileCount() const { return static_cast<int>(FileList.size()); }
    // The highlight back within the list: 0 once the directory has no files.
    void ClampCursor() { CursorIndex = std::min(CursorIndex, FileCount()); }
};

// Written by copy and move.
struct CopyState {
    std::string LastTarget;
    // The directory behind LastTarget when it was chosen in the tree, as the
    // host spells it (code page 437 may have no glyphs for it); else empty.
    std::string LastChosen;
};

struct Trov {
    explicit Trov(Platform& io) : Io(io), Con(io.Display, io.Keys) {}

    Platform& Io;
    Console Con;  // colours, FiftyLineMode and the screen and keyboard

    LoopState Loop;
    EditorSettings Editor;
    TreeState Tree;
    FileListState List;
    CopyState Copy;

    int ScreenRows() const { return Con.ScreenRows(); }
    bool HasSwitch(const char* two) const { return Loop.Switches.find(two) != std::string::npos; }
};
