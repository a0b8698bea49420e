#include "startup/command_loop.h"

#include <string>

#include "filelist/browse_files.h"
#include "filelist/read_directory.h"
#include "platform/key_codes.h"
#include "screen/layout.h"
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
    VPRINT(app.Con, std::string(Layout::HeaderBlanks, ' '), 1, 2, app.Con.NormalColour);
    DrawHeaderLine(app);
}

}  // namespace

void CommandLoop(Trov& app) {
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
