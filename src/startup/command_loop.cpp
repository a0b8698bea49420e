#include "startup/command_loop.h"

#include <string>

#include "filelist/browse_files.h"
#include "filelist/read_directory.h"
#include "platform/key_codes.h"
#include "screen/screen_layers.h"
#include "screen/screen_writer.h"
#include "tree/tree_display.h"

namespace {

// A directory without files shows the tree in the list's place; a key that
// closes it is a command like any other, and Esc there ends the program.
void EmptyDirectoryPass(Trov& app) {
    app.Loop.CommandKey = TreeDisplay(app, true);
    ReadDirectory(app);
    if (app.Loop.CommandKey == TreeEsc) app.Loop.CommandKey = Key::Esc;
    app.List.CursorIndex = 1;
}

void DrawHeaderRow(Trov& app) {
    VPRINT(app.Con, std::string(static_cast<std::size_t>(app.Con.ScreenColumns() - 2), ' '), 1, 2,
           app.Con.NormalColour);
    DrawHeaderLine(app);
}

// What lies under every command's own drawing, for a resize to draw again.
void DrawFileManager(Trov& app) {
    DrawHeaderLine(app);
    DrawFilePage(app);
    if (app.Con.Shown->PanelShown) ShowHelp(app.Con);
}

}  // namespace

void CommandLoop(Trov& app) {
    ScreenLayer shown(app.Con, [&app] { DrawFileManager(app); });
    do {
        DrawHeaderRow(app);
        if (app.List.NoFiles) {
            EmptyDirectoryPass(app);
        } else {
            if (app.HasSwitch("/H")) ShowHelp(app.Con);
            BrowseFiles(app);
        }
        DispatchCommand(app);
    } while (app.Loop.CommandKey != Key::Esc);
}
