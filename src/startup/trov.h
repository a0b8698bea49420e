#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "filelist/file_list.h"
#include "platform/platform.h"
#include "screen/console.h"

// The program-wide state of the file manager. Start-up creates the one value;
// every command receives it by reference.
struct Trov {
    explicit Trov(Platform& io) : Io(io), Con(io.Display, io.Keys) {}

    Platform& Io;
    Console Con;  // colours, FiftyLineMode and the screen and keyboard

    // Start-up and command loop.
    bool HelpShown = false;
    std::string EditorName = "EDIT";
    std::string EditorSwitches;
    bool SwapFlag = false;
    std::string LastTarget;
    int TreeIndex = 1;
    int MaxTreeLines = 250;
    std::string FileArg;
    std::string Switches;
    std::string HomeDir;
    int CommandKey = 0;

    // The current directory as read last.
    std::vector<FileEntry> FileList;
    int FileCount = 0;
    std::string CurrentDir;
    std::string PreviousDir;
    std::string HeaderLine;
    bool NoFiles = false;

    // The highlighted file: its shown name and the name on disk.
    int CursorIndex = 1;
    std::string CurrentFile;
    std::string CurrentRealName;

    int ScreenRows() const { return Con.ScreenRows(); }
    bool HasSwitch(const char* two) const { return Switches.find(two) != std::string::npos; }
};
