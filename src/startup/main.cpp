#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/terminal_keyboard.h"
#include "platform/terminal_screen.h"
#include "startup/trov_program.h"

namespace {

// The command tail as a DOS program gets it: the arguments joined by blanks.
std::string CommandTail(int argc, char** argv) {
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) tail += ' ';
        tail += argv[i];
    }
    return tail;
}

bool NoColourWanted() {
    const char* value = std::getenv("NO_COLOR");
    return value && *value;
}

}  // namespace

int main(int argc, char** argv) {
    FileSystem files = FileSystem::FromEnvironment();
    try {
        TerminalScreen screen;
        if (!screen.Ready()) {
            std::fprintf(stderr, "trov: this terminal cannot be used (is TERM set?)\n");
            return 0;
        }
        TerminalKeyboard keys(screen);
        CommandShell shell(screen, ShellSettings::FromEnvironment());
        Platform io{screen, keys, files, shell};
        Trov app(io);
        RunTrov(app, CommandTail(argc, argv), NoColourWanted());
    } catch (const std::exception&) {
        // The screen's destructor has given the terminal back by now.
    }
    return 0;
}
