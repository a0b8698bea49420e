// Scans the tree of a directory mapped as drive C:, on a memory screen: the
// cost of ScanTree alone. Prints the line count and the last StatusLine text.
#include <cstdio>
#include <string>

#include "platform/scripted_keyboard.h"
#include "state/trov.h"
#include "tree/scan_tree.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tree_scan_bench DIR\n");
        return 2;
    }
    FileSystem files({{'C', argv[1]}}, argv[1]);
    MemoryScreen screen;
    ScriptedKeyboard keys;
    CommandShell shell(screen, {});
    Platform io{screen, keys, files, shell};
    Trov app(io);
    std::string status;
    app.Con.StatusObserver = [&status](std::string_view text) { status = text; };
    ScanTree(app);
    std::printf("%d lines; %s\n", app.Tree.TreeCount(), status.c_str());
    return app.Tree.TreeCount() > 0 ? 0 : 1;
}
