// Runs the real viewer on a memory screen with scripted keys, for timing:
//   viewer_bench end FILE        End from the top, then Esc
//   viewer_bench find FILE TEXT  find TEXT from the top, then Esc
// Prints the window's first and last text rows, so a run can be checked.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/key_codes.h"
#include "platform/screen.h"
#include "platform/scripted_keyboard.h"
#include "screen/console.h"
#include "viewer/view_file.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: viewer_bench end|find FILE [TEXT]\n");
        return 2;
    }
    std::string_view action = argv[1];
    MemoryScreen screen(25, 80);
    ScriptedKeyboard keys;
    if (action == "end") {
        keys.Type(Key::End);
    } else if (action == "find" && argc > 3) {
        keys.Type('f');
        keys.Type(argv[3]);
        keys.Type(Key::Enter);
    } else {
        std::fprintf(stderr, "unknown action\n");
        return 2;
    }
    keys.Type(Key::Esc);
    Console con(screen, keys);
    FileSystem files({}, "/");
    ViewFile(con, files, argv[2], argv[2], 0x1F, false);
    std::printf("%s\n%s\n", screen.RowText(1).c_str(), screen.RowText(23).c_str());
    return 0;
}
