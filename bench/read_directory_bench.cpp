// Reads one directory into the file list, as the file manager does on every
// command, on a memory screen: the cost of ReadDirectory alone.
#include <cstdio>
#include <string>

#include "filelist/read_directory.h"
#include "platform/scripted_keyboard.h"
#include "state/trov.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: read_directory_bench DIR [TIMES]\n");
        return 2;
    }
    int times = argc > 2 ? std::stoi(argv[2]) : 1;
    FileSystem files({{'C', argv[1]}}, argv[1]);
    MemoryScreen screen;
    ScriptedKeyboard keys;
    CommandShell shell(screen, {});
    Platform io{screen, keys, files, shell};
    Trov app(io);
    for (int i = 0; i < times; ++i) ReadDirectory(app);
    std::printf("%d files\n", app.List.FileCount());
    return app.List.FileCount() > 0 ? 0 : 1;
}
