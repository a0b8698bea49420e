#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <unistd.h>

#include "formatter/help_screen.h"
#include "formatter/plix_run.h"

namespace {

// The command line PLIX reads, from `argv[first]` on.
CommandLine CommandLineFrom(int first, int argc, char** argv) {
    return MakeCommandLine(argc - first + 1, argv + first - 1);
}

// A first word PLIX does not know as an option is a mistake to tell, not a
// file to look for.
int UnknownOption(const char* word) {
    std::fprintf(stderr, "plix: unknown option %s\nTry 'plix --help' for more information.\n", word);
    return 2;
}

// On a terminal the messages stand where the user looks; when standard output
// goes to a pipe or a file, they stay out of it.
int MessagesFd() { return isatty(STDOUT_FILENO) == 1 ? STDOUT_FILENO : STDERR_FILENO; }

int Run(const CommandLine& line) {
    Keyboard keys(STDIN_FILENO);
    const Console out(STDOUT_FILENO);
    const Console messages(MessagesFd());
    const char* device = std::getenv("PLIX_PRINTER");
    PlixContext context{keys, out, messages, device != nullptr ? device : ""};
    return ExitStatus(RunPlix(line, context));
}

}  // namespace

int main(int argc, char** argv) {
    // A reader that goes away (the spooler, a pipe) is a write error to report,
    // not a reason to die.
    signal(SIGPIPE, SIG_IGN);
    int first = 1;
    switch (ReadToolOption(argc > 1 ? argv[1] : "")) {
    case ToolOption::Help: ShowUsage(Console(STDOUT_FILENO)); return 0;
    case ToolOption::Version: ShowVersion(Console(STDOUT_FILENO)); return 0;
    case ToolOption::Unknown: return UnknownOption(argv[1]);
    case ToolOption::EndOfOptions: first = 2; break;
    case ToolOption::None: break;
    }
    try {
        return Run(CommandLineFrom(first, argc, argv));
    } catch (const std::exception& error) {
        // Out of memory, say: whatever was written is not the whole target.
        std::fprintf(stderr, "plix: %s\n", error.what());
        return 1;
    }
}
