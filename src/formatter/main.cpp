#include <csignal>
#include <cstdlib>
#include <unistd.h>

#include "formatter/plix_run.h"

int main(int argc, char** argv) {
    // A reader that goes away (the spooler, a pipe) is a write error to report,
    // not a reason to die.
    signal(SIGPIPE, SIG_IGN);
    try {
        plix::Keyboard keys(STDIN_FILENO);
        const plix::Console out(STDOUT_FILENO);
        const char* device = std::getenv("PLIX_PRINTER");
        plix::PlixContext context{keys, out, device != nullptr ? device : ""};
        plix::RunPlix(plix::MakeCommandLine(argc, argv), context);
    } catch (...) {
        // Every run ends with status 0, even one that ran out of memory.
    }
    return 0;
}
