#include <string_view>
#include <vector>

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

// Every command names its row in the help panel, or says it has none, so a
// new command cannot be left out of the help unawares.
struct Command {
    int Key;
    std::string_view Help;
    void (*Run)(Trov&);
    unsigned Follow;
};

// The help panel leaves this command out.
constexpr std::string_view Unlisted;

void FollowUpOnly(Trov&) {}

void HelpCommand(Trov& app) {
    ShowHelp(app.Con);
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

// In the order of the help panel.
constexpr Command Commands[] = {
    {'E', "Edit current file", EditFile, None},
    {'C', "Copy tagged files", CopyTagged, ForgetKey | Read | Clamp | Cursor},
    {'M', "Move tagged files", MoveTagged, ForgetKey | Read | Clamp | Cursor},
    {'D', "Delete tagged files", DeleteTagged, Read | Clamp},
    {'R', "Rename current file", RenameHighlighted, Read},
    {'Z', "Zip tagged files", ZipTagged, Read | Clamp | Cursor},
    {'U', "Unzip current file", UnzipHighlighted, Read | Clamp | Cursor},
    {'V', "View contents of zip file", ArchiveListing, None},
    {'K', "Klear all tags", ClearTags, None},
    {'S', "Swap home and current directories", SwapCommand, None},
    {'X', "eXecute current file", ExecuteFile, None},
    {'A', "tag All files", TagAll, None},
    {'T', "Tree display", TreeCommand, None},
    {'W', "Write tree and setup to \\trov.cfg", WriteCommand, Read},
    {'H', "Help screen", HelpCommand, None},
    {'L', "make List file", MakeListFile, Read | Cursor},
    {'P', "change to new drive or Path spec", PathCommand, Read},
    {'N', "New directory read", FollowUpOnly, Read | Clamp},
    {'O', "Os shell", ShellCommand, ClearArea | Read},
    {Key::Enter, "Enter - view text file", ViewCommand, None},
    {Key::CtrlE, Unlisted, EditorSetupAndSave, None},
    {'B', Unlisted, BlankScreen, ClearArea | Read},
};

constexpr bool IsLetter(int key) { return key >= 'A' && key <= 'Z'; }

// The one capital of a lettered row is the key that runs its command.
constexpr bool RowShowsItsKey(const Command& command) {
    if (!IsLetter(command.Key) || command.Help.empty()) return true;
    int capitals = 0;
    for (char c : command.Help) capitals += IsLetter(c) ? 1 : 0;
    return capitals == 1 && command.Help.find(static_cast<char>(command.Key)) != std::string_view::npos;
}

constexpr bool EveryRowShowsItsKey() {
    for (const Command& command : Commands)
        if (!RowShowsItsKey(command)) return false;
    return true;
}
static_assert(EveryRowShowsItsKey(), "a help row's highlighted letter must be its command's key");

void FollowUp(Trov& app, unsigned follow) {
    if (follow & ClearArea) ClearWorkArea(app.Con);
    if (follow & ForgetKey) app.Loop.CommandKey = 0;
    if (follow & Read) ReadDirectory(app);
    if (follow & Clamp) app.List.ClampCursor();
    if (follow & Cursor) ShowCursor(app.Con);
}

}  // namespace

void ShowHelp(Console& con) {
    std::vector<HelpRow> rows;
    for (const Command& command : Commands)
        if (!command.Help.empty()) rows.push_back({command.Help, IsLetter(command.Key)});
    HelpPanel(con, rows);
}

void DispatchCommand(Trov& app) {
    int key = Key::UpperCase(app.Loop.CommandKey);
    for (const Command& command : Commands) {
        if (command.Key != key) continue;
        command.Run(app);
        return FollowUp(app, command.Follow);
    }
}
