#include "startup/trov_program.h"

#include "filelist/read_directory.h"
#include "screen/screen_writer.h"
#include "startup/command_line.h"
#include "startup/command_loop.h"
#include "viewer/view_file.h"

namespace {

constexpr std::string_view BannerLines[] = {
    "TROV 1.0 - a keyboard file manager for Linux terminals",
    "Copyright (c) 2026 the TROV developers; free to use and share",
};

void ChooseLayout(Trov& app) {
    app.Con.FiftyLineMode = app.Io.Display.Rows() == 50 && !app.HasSwitch("/V");
}

void ChooseColours(Trov& app, bool noColour) {
    bool mono = app.HasSwitch("/B") || noColour;
    app.Con.NormalColour = mono ? 0x07 : 0x1F;
    app.Con.HilightColour = mono ? 0x0F : 0x1E;
}

void ExitPath(Trov& app) {
    if (app.HelpShown) {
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

void RunFileManager(Trov& app) {
    ClearBox(app.Con, 1, 1, app.ScreenRows(), 80, app.Con.NormalColour);
    ReadDirectory(app);
    app.CursorIndex = 1;
    CommandLoop(app);
}

}  // namespace

void RunTrov(Trov& app, std::string_view commandTail, bool noColour) {
    Platform& io = app.Io;
    CommandLine line = ParseCommandLine(
        commandTail, [&io](const std::string& name) { return io.Files.Exists(name) && !io.Files.IsDirectory(name); });
    app.FileArg = line.FileArg;
    app.Switches = line.Switches;
    ChooseLayout(app);
    ChooseColours(app, noColour);
    app.HomeDir = std::string(1, io.Files.CurrentDrive()) + ":" + io.Files.CurrentDirectory();
    if (app.FileArg.empty()) {
        RunFileManager(app);
    } else {
        app.CurrentFile = app.FileArg;
        ViewFile(app.Con, app.FileArg, app.FileArg, app.Con.NormalColour, app.Con.FiftyLineMode);
    }
    ExitPath(app);
    io.Display.Flush();
}
