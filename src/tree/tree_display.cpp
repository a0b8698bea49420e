#include "tree/tree_display.h"

#include <algorithm>

#include "filelist/read_directory.h"
#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "screen/pick_list.h"
#include "screen/screen_layers.h"
#include "screen/screen_writer.h"
#include "tree/config_file.h"
#include "tree/tree_lines.h"

namespace {

constexpr std::uint8_t BarColour = 0x70;

// The window stands right of the file list's rows, with as many rows.
int WindowColumn(const Trov& app) { return app.Con.Geometry().TreeColumn(); }
int WindowRows(const Trov& app) { return app.Con.Geometry().ListRows(); }

// No line that does not exist may be shown or chosen: an empty table shows
// the drive's root alone.
void KeepRootLine(Trov& app) {
    if (app.Tree.Tree.empty()) app.Tree.Tree.push_back(RootEntry(app.Io.Files.CurrentDrive()));
}

void DrawTitle(Trov& app) {
    VPRINT(app.Con, std::string(TreeLineWidth, ' '), 1, WindowColumn(app), app.Con.NormalColour);
    std::string title = "tree of " + Cp437::Lower(std::string(1, app.Io.Files.CurrentDrive())) + ":";
    VPRINT(app.Con, title, 1, WindowColumn(app), app.Con.NormalColour);
}

PickResult PickTreeLine(Trov& app) {
    std::function<PickLayout()> layout = [&app] {
        return PickLayout{app.Con.NormalColour, BarColour, WindowRows(app), 1, 0, 2, WindowColumn(app)};
    };
    // Lines are made as they are drawn; PickList is done with one before it
    // asks for the next.
    std::string line;
    auto item = [&app, &line](int i) -> std::string_view {
        line = DrawnTreeLine(app.Tree.Tree[i - 1]);
        return line;
    };
    int start = std::clamp(app.Tree.TreeIndex, 1, app.Tree.TreeCount());
    return PickList(app.Con, item, app.Tree.TreeCount(), start, layout);
}

// The line's path on the current drive, where every line of the tree lies.
void ChangeToLine(Trov& app, int line) {
    std::string path = app.Tree.Tree[line - 1].TreePath;
    path.erase(path.find_last_not_of(' ') + 1);
    if (path.size() >= 2 && path[1] == ':') path.erase(0, 2);
    app.Io.Files.ChangeDirectory(path.empty() ? "\\" : path);
}

void FreshScan(Trov& app) {
    WriteFreshTree(app);
    ReadDirectory(app);
    KeepRootLine(app);
}

void CloseWindow(Trov& app) {
    ClearBox(app.Con, 1, WindowColumn(app), app.ScreenRows() - 1, app.Con.ScreenColumns(),
             app.Con.NormalColour);
    app.Con.Shown->PanelShown = false;
    ShowCursor(app.Con);
}

bool IsScanKey(int key) { return key == 'T' || key == 't'; }

int ChangingPass(Trov& app) {
    PickResult pick = PickTreeLine(app);
    if (pick.Key == Key::Enter) {
        app.Tree.TreeIndex = pick.Index;
        ChangeToLine(app, pick.Index);
        return TreeDone;
    }
    if (IsScanKey(pick.Key)) {
        FreshScan(app);
        return TreeDone;
    }
    return pick.Key == Key::Esc ? TreeEsc : pick.Key;
}

// Choosing a target: only Enter chooses and only Esc cancels. Line numbers
// change with a fresh scan, so the choice is made again in the new tree, and
// other keys are not taken for line numbers.
int ChoosingPass(Trov& app) {
    for (;;) {
        PickResult pick = PickTreeLine(app);
        app.Tree.TreeIndex = pick.Index;
        if (pick.Key == Key::Enter) return pick.Index;
        if (pick.Key == Key::Esc) return TreeEsc;
        if (IsScanKey(pick.Key)) {
            FreshScan(app);
            DrawTitle(app);
        }
    }
}

}  // namespace

int TreeDisplay(Trov& app, bool changeDir) {
    KeepRootLine(app);
    DrawTitle(app);
    ScreenLayer title(app.Con, [&app] { DrawTitle(app); });
    if (!app.Tree.Shortened.empty()) ShowStatus(app.Con, app.Tree.Shortened);
    HideCursor(app.Con);
    int result = changeDir ? ChangingPass(app) : ChoosingPass(app);
    CloseWindow(app);
    return result;
}

std::string TreeTarget(const Trov& app, int line) {
    const std::string& path = app.Tree.Tree.at(static_cast<std::size_t>(line - 1)).TreePath;
    if (!path.empty()) return path;
    return std::string(1, app.Io.Files.CurrentDrive()) + ":\\";
}
