#include "startup/command_loop.h"

#include <string>

#include "filelist/browse_files.h"
#include "filelist/read_directory.h"
#include "platform/key_codes.h"
#include "screen/help_panel.h"
#include "screen/layout.h"
#include "screen/screen_writer.h"

namespace {

constexpr int TreeEsc = -1;

// Until a tree can be shown, an empty directory waits for one key and hands
// it on as the tree display would.
void EmptyDirectoryPass(Trov& app) {
    int key = WaitKey(app.Con);
    app.Loop.CommandKey = key == Key::Esc ? TreeEsc : key;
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
            if (app.HasSwitch("/H")) HelpPanel(app.Con);
            BrowseFiles(app);
        }
        DispatchCommand(app);
    } while (app.Loop.CommandKey != Key::Esc);
}
