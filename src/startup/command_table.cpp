#include <algorithm>

#include "filelist/browse_files.h"
#include "filelist/read_directory.h"
#include "fileops/file_commands.h"
#include "screen/help_panel.h"
#include "screen/screen_writer.h"
#include "startup/command_loop.h"
#include "fileops/host_path.h"
#include "viewer/view_file.h"

namespace {

using CommandFunction = void (*)(Trov&);

struct Command {
    int Key;
    CommandFunction Run;
};

void Clamp(Trov& app) { app.CursorIndex = std::min(app.CursorIndex, app.FileCount); }

void ReadAgain(Trov& app) {
    ReadDirectory(app);
    Clamp(app);
}

void TagAllCommand(Trov& app) { TagAll(app); }
void ClearTagsCommand(Trov& app) { ClearTags(app); }

void HelpCommand(Trov& app) {
    HelpPanel(app.Con);
    app.HelpShown = true;
}

// Copy and move leave CommandKey at 0 and the cursor shown.
void AfterCopy(Trov& app) {
    app.CommandKey = 0;
    ReadAgain(app);
    ShowCursor(app.Con);
}

void CopyCommand(Trov& app) {
    CopyTagged(app);
    AfterCopy(app);
}

void MoveCommand(Trov& app) {
    MoveTagged(app);
    AfterCopy(app);
}

void DeleteCommand(Trov& app) {
    DeleteTagged(app);
    ReadAgain(app);
}

void RenameCommand(Trov& app) {
    RenameHighlighted(app);
    ReadDirectory(app);
}

void ListFileCommand(Trov& app) {
    MakeListFile(app);
    ReadDirectory(app);
    ShowCursor(app.Con);
}

void ClearWorkArea(Trov& app) {
    ClearBox(app.Con, 1, 1, app.ScreenRows(), 80, app.Con.NormalColour);
}

void ViewCommand(Trov& app) {
    if (app.CurrentFile.empty()) return;
    ViewFile(app.Con, InCurrentDirectory(app.Io.Files, app.CurrentRealName), app.CurrentFile, app.Con.NormalColour,
             app.Con.FiftyLineMode);
    ClearWorkArea(app);
}

// Commands of parts of the program still to come: dispatched, doing nothing.
void NotYetAvailable(Trov&) {}

constexpr int CtrlE = 5;
constexpr int Enter = 13;

const Command Commands[] = {
    {Enter, ViewCommand},          {'E', NotYetAvailable},  {CtrlE, NotYetAvailable},
    {'D', DeleteCommand},         {'N', ReadAgain},        {'C', CopyCommand},
    {'M', MoveCommand},           {'Z', NotYetAvailable},  {'U', NotYetAvailable},
    {'V', NotYetAvailable},       {'L', ListFileCommand},  {'T', NotYetAvailable},
    {'W', NotYetAvailable},       {'X', NotYetAvailable},  {'O', NotYetAvailable},
    {'A', TagAllCommand},         {'K', ClearTagsCommand}, {'H', HelpCommand},
    {'P', NotYetAvailable},       {'S', NotYetAvailable},  {'R', RenameCommand},
    {'B', NotYetAvailable},
};

int CommandLetter(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

}  // namespace

void DispatchCommand(Trov& app) {
    int key = CommandLetter(app.CommandKey);
    for (const Command& command : Commands)
        if (command.Key == key) return command.Run(app);
}
