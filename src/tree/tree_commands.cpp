/*
 * Runs the commands that show the tree, save it, go to a typed path and swap between two
 * directories. The last two call ReadTree after the move, since the drive may have changed with
 * it.
 */
#include "tree/tree_commands.h"

#include "filelist/read_directory.h"
#include "platform/cp437.h"
#include "screen/input_field.h"
#include "screen/screen_writer.h"
#include "tree/config_file.h"
#include "tree/tree_display.h"

namespace {
constexpr int PathWidth = 60;
}  // namespace

void TreeCommand(Trov& app) {
    // On Esc the file list is not read again, so the highlight keeps its place, only held within
    // the list.
    if (TreeDisplay(app, true) == TreeEsc) return app.List.ClampCursor();
    ReadDirectory(app);
    app.List.CursorIndex = 1;
}

void WriteCommand(Trov& app) { WriteConfig(app); }

// A failed drive or directory change is not reported: the tree and the
// directory read afterwards show where the user is.
void PathCommand(Trov& app) {
    PromptAnswer answer = AskOnStatusLine(app.Con, "target path: ", "", PathWidth);
    HideCursor(app.Con);
    if (answer.Abandoned()) return;
    const std::string& typed = answer.Text;
    if (typed.size() >= 2 && typed[1] == ':') app.Io.Files.SelectDrive(typed[0]);
    app.Io.Files.ChangeDirectory(typed);
    ReadTree(app);
    app.List.CursorIndex = 1;
}

void SwapCommand(Trov& app) {
    app.Tree.SwapFlag = !app.Tree.SwapFlag;
    // The flag has just been turned, so true means going to HomeDir and false back to PreviousDir.
    const std::string& target = app.Tree.SwapFlag ? app.Loop.HomeDir : app.List.PreviousDir;
    if (!target.empty()) {
        app.Io.Files.SelectDrive(target[0]);
        app.Io.Files.ChangeDirectory(target);
    }
    ReadTree(app);
    ReadDirectory(app);
    app.List.ClampCursor();
}
