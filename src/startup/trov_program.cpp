#include "startup/trov_program.h"

#include <string>

#include "filelist/read_directory.h"
#include "platform/cp437.h"
#include "platform/drive_map.h"
#include "screen/layout.h"
#include "screen/screen_layers.h"
#include "screen/screen_writer.h"
#include "startup/command_line.h"
#include "startup/command_loop.h"
#include "startup/named_file.h"
#include "tree/config_file.h"
#include "viewer/view_file.h"

namespace {

constexpr std::string_view BannerLines[] = {
    "TROV " TROV_VERSION " - a keyboard file manager for Linux terminals",
    "Copyright (c) 2026 the TROV developers; free to use and share",
};

constexpr std::string_view AnyKey = " - any key -";

// The layout follows the terminal, now and after every resize; /V keeps it
// to 25 rows.
void ChooseLayout(Trov& app) {
    app.Con.FiftyLineMode = app.Io.Display.Rows() == Layout::FiftyLineRows && !app.HasSwitch("/V");
    FollowScreenSize(app.Con, app.HasSwitch("/V"));
}

// NO_COLOR takes the monochrome attributes too: a screen without colours
// shows them as plain text, bold and reverse video.
void ChooseColours(Trov& app, bool noColour) {
    bool mono = app.HasSwitch("/B") || noColour;
    app.Con.NormalColour = mono ? 0x07 : 0x1F;
    app.Con.HilightColour = mono ? 0x0F : 0x1E;
}

// Each note stays on the StatusLine of a blank screen until a key, which does
// nothing else: the first screen would cover what went to standard error.
// Keys typed before the note was shown do not count.
void TellStartNotes(Trov& app, const std::vector<std::string>& notes) {
    if (notes.empty()) return;
    ClearWorkArea(app.Con);
    for (const std::string& note : notes) {
        std::string text = Cp437::FromUtf8(note).substr(
            0, static_cast<std::size_t>(app.Con.ScreenColumns()) - AnyKey.size());
        ShowStatus(app.Con, text + std::string(AnyKey));
        app.Con.Keys.DiscardWaiting();
        app.Io.Display.Flush();
        WaitKey(app.Con);
    }
}

void ExitPath(Trov& app) {
    if (app.Loop.HelpShown) {
        ClearScreen(app.Con);
        PrintLine(app.Con, "");
        for (std::string_view line : BannerLines) PrintLine(app.Con, line);
        PrintLine(app.Con, "");
        return;
    }
    app.Con.NormalColour = 0x07;
    ClearStatus(app.Con);
    PlaceCursor(app.Con, app.ScreenRows(), 1);
    ShowCursor(app.Con);
}

// A name that leads to no file still goes to the viewer, which shows nothing.
void ViewNamedFile(Trov& app) {
    std::string hostPath = NamedFile(app.Io.Files, app.Loop.FileArg);
    app.List.CurrentRealName = hostPath.empty() ? app.Loop.FileArg : HostPath::LastName(hostPath);
    app.List.CurrentFile = hostPath.empty() ? app.Loop.FileArg : DisplayName(app.List.CurrentRealName);
    ViewFile(app.Con, app.Io.Files, hostPath, app.List.CurrentFile, app.Con.NormalColour,
             app.Con.FiftyLineMode);
}

void RunFileManager(Trov& app) {
    ReadTree(app);
    ClearWorkArea(app.Con);
    ReadDirectory(app);
    app.List.CursorIndex = 1;
    CommandLoop(app);
}

}  // namespace

void RunTrov(Trov& app, std::string_view commandTail, bool noColour,
             const std::vector<std::string>& startNotes) {
    Platform& io = app.Io;
    CommandLine line = ParseCommandLine(
        commandTail, [&io](const std::string& word) { return !NamedFile(io.Files, word).empty(); });
    app.Loop.FileArg = line.FileArg;
    app.Loop.Switches = line.Switches;
    ChooseLayout(app);
    ChooseColours(app, noColour);
    app.Loop.HomeDir = std::string(1, io.Files.CurrentDrive()) + ":" + io.Files.CurrentDirectory();
    TellStartNotes(app, startNotes);
    if (app.Loop.FileArg.empty()) RunFileManager(app);
    else ViewNamedFile(app);
    ExitPath(app);
    io.Display.Flush();
}
