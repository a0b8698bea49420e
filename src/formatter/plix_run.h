#pragma once

#include <string>

#include "formatter/console.h"
#include "formatter/keyboard.h"
#include "formatter/plix_settings.h"

// What the run takes from the world besides the command line.
struct PlixContext {
    Keyboard& Keys;
    const Console& Out;         // what the user asked to see: the help screen
    const Console& Messages;    // the banner, prompts and messages
    std::string PrinterDevice;  // PLIX_PRINTER; empty means the spooler
};

// How a run ended, which the program's exit status tells a script.
enum class RunEnd {
    Done,     // written whole, printed, the help shown, or the user answered no
    Failed,   // nothing or not all of it written, and a message says why
    Stopped,  // Esc, Ctrl-C, SIGTERM or SIGHUP
};

// 0, 1 and 130, the status of a shell command that Ctrl-C ended.
int ExitStatus(RunEnd end);

// One run from the defaults to the end: banner, then help, print mode or
// formatting. Every outcome is a message as well.
RunEnd RunPlix(const CommandLine& line, PlixContext& context);
