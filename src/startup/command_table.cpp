#include "archive/archive_commands.h"
#include "external/shell_commands.h"
#include "filelist/browse_files.h"
#include "filelist/read_directory.h"
#include "fileops/file_commands.h"
#include "platform/key_codes.h"
#include "screen/help_panel.h"
#include "screen/screen_writer.h"
#include "startup/command_loop.h"
#include "tree/config_file.h"
#include "tree/tree_commands.h"
#include "viewer/view_file.h"

namespace {

// What the loop does once a command has run, in this order.
namespace Then {
constexpr unsigned None = 0;
constexpr unsigned ClearArea = 1;  // the work area cleared
constexpr unsigned ForgetKey = 2;  // CommandKey := 0
constexpr unsigned Read = 4;       // ReadDirectory
constexpr unsigned Clamp = 8;      // CursorIndex back within the list
constexpr unsigned Cursor = 16;    // ShowCursor
}  // namespace Then

struct Command {
    int Key;
    void (*Run)(Trov&);
    unsigned Follow;
};

void FollowUpOnly(Trov&) {}

void HelpCommand(Trov& app) {
    HelpPanel(app.Con);
    app.Loop.HelpShown = true;
}

void ViewCommand(Trov& app) {
    if (app.List.CurrentFile.empty()) return;
    ViewFile(app.Con, app.Io.Files, app.Io.Files.InCurrentDirectory(app.List.CurrentRealName),
             app.List.CurrentFile, app.Con.NormalColour, app.Con.FiftyLineMode);
    ClearWorkArea(app.Con);
}

// The settings are saved at once, with the tree, in the drive's file.
void EditorSetupAndSave(Trov& app) {
    EditorSetup(app);
    WriteConfig(app);
}

void ArchiveListing(Trov& app) {
    if (!app.List.CurrentFile.empty()) ViewArchive(app);
}

using namespace Then;

const Command Commands[] = {
    {Key::Enter, ViewCommand, None},
    {'E', EditFile, None},
    {Key::CtrlE, EditorSetupAndSave, None},
    {'D', DeleteTagged, Read | Clamp},
    {'N', FollowUpOnly, Read | Clamp},
    {'C', CopyTagged, ForgetKey | Read | Clamp | Cursor},
    {'M', MoveTagged, ForgetKey | Read | Clamp | Cursor},
    {'Z', ZipTagged, Read | Clamp | Cursor},
    {'U', UnzipHighlighted, Read | Clamp | Cursor},
    {'V', ArchiveListing, None},
    {'L', MakeListFile, Read | Cursor},
    {'T', TreeCommand, None},
    {'W', WriteCommand, Read},
    {'X', ExecuteFile, None},
    {'O', ShellCommand, ClearArea | Read},
    {'A', TagAll, None},
    {'K', ClearTags, None},
    {'H', HelpCommand, None},
    {'P', PathCommand, Read},
    {'S', SwapCommand, None},
    {'R', RenameHighlighted, Read},
    {'B', BlankScreen, ClearArea | Read},
};

void FollowUp(Trov& app, unsigned follow) {
    if (follow & ClearArea) ClearWorkArea(app.Con);
    if (follow & ForgetKey) app.Loop.CommandKey = 0;
    if (follow & Read) ReadDirectory(app);
    if (follow & Clamp) app.List.ClampCursor();
    if (follow & Cursor) ShowCursor(app.Con);
}

}  // namespace

void DispatchCommand(Trov& app) {
    int key = Key::UpperCase(app.Loop.CommandKey);
    for (const Command& command : Commands) {
        if (command.Key != key) continue;
        command.Run(app);
        return FollowUp(app, command.Follow);
    }
}
