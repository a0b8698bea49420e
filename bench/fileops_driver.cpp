// Runs TROV on a memory screen with scripted keys over the real disk, so the
// file commands can be timed without a terminal:
//   fileops_driver DRIVES START KEY...
// DRIVES is a drive map ("C=/data;D=/mnt"), START the host directory to start
// in; each KEY is text typed as it stands, or {enter}, {esc} or {space}.
// Prints the StatusLine results of the commands and fails when one shows an error.
#include <cstdio>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "platform/key_codes.h"
#include "platform/scripted_keyboard.h"
#include "platform/screen.h"
#include "startup/trov_program.h"

namespace {

std::vector<int> ScriptOf(int argc, char** argv) {
    std::vector<int> keys;
    for (int i = 3; i < argc; ++i) {
        std::string_view word = argv[i];
        if (word == "{enter}") keys.push_back(Key::Enter);
        else if (word == "{esc}") keys.push_back(Key::Esc);
        else if (word == "{space}") keys.push_back(Key::Space);
        else
            for (char c : word) keys.push_back(static_cast<unsigned char>(c));
    }
    return keys;
}

bool IsResult(std::string_view text) {
    return text.find("file(s) copied") != std::string_view::npos ||
           text.find("file(s) moved") != std::string_view::npos || text.starts_with("error") ||
           text.starts_with("file cannot");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: fileops_driver DRIVES START KEY...\n");
        return 2;
    }
    std::vector<std::string> rejected;
    FileSystem files(ParseDriveMap(argv[1], rejected), argv[2]);
    if (!rejected.empty() || ::chdir(argv[2]) != 0) {
        std::fprintf(stderr, "fileops_driver: bad drive map or start directory\n");
        return 2;
    }
    MemoryScreen screen(25, 80);
    ScriptedKeyboard keyboard(ScriptOf(argc, argv));
    CommandShell shell(screen, {});
    Platform io{screen, keyboard, files, shell};
    Trov app(io);
    bool failed = false;
    app.Con.StatusObserver = [&failed](std::string_view text) {
        if (!IsResult(text)) return;
        if (!text.ends_with("copied") && !text.ends_with("moved")) failed = true;
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    };
    RunTrov(app, "", false);
    return failed ? 1 : 0;
}
