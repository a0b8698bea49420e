#pragma once

#include <string>

#include "formatter/console.h"
#include "formatter/keyboard.h"
#include "formatter/plix_settings.h"

namespace plix {

// What the run takes from the world besides the command line.
struct PlixContext {
    Keyboard& Keys;
    const Console& Out;
    std::string PrinterDevice;  // PLIX_PRINTER; empty means the spooler
};

// One run from the defaults to the end: banner, then help, print mode or
// formatting. Every outcome is a message; the program's status stays 0.
void RunPlix(const CommandLine& line, PlixContext& context);

}  // namespace plix
