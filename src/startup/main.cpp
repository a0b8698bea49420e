#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shown_text.h"
#include "platform/side_by_side.h"
#include "platform/terminal_keyboard.h"
#include "platform/terminal_screen.h"
#include "startup/last_directory.h"
#include "startup/named_file.h"
#include "startup/tool_options.h"
#include "startup/trov_program.h"

namespace {

// The command tail as a DOS program gets it: the arguments from `first` on,
// joined by blanks.
std::string CommandTail(int first, int argc, char** argv) {
    std::string tail;
    for (int i = first; i < argc; ++i) {
        if (i > first) tail += ' ';
        tail += argv[i];
    }
    return tail;
}

bool NoColourWanted() {
    const char* value = std::getenv("NO_COLOR");
    return value && *value;
}

// Made absolute at once: the program changes its working directory as the
// user moves about.
std::string LastDirectoryFile() {
    const char* value = std::getenv("TROV_LASTDIR");
    if (!value || !*value) return {};
    std::error_code ignored;
    return std::filesystem::absolute(value, ignored).string();
}

int Print(std::string_view text) {
    bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return std::fflush(stdout) == 0 && written ? 0 : 1;
}

// A first word the program does not know as an option is a mistake to tell,
// not a file to look for.
int UnknownOption(const char* word) {
    std::fprintf(stderr, "trov: unknown option %s\nTry 'trov --help' for more information.\n", word);
    return 2;
}

void TellLastDirectoryFailure(const std::string& target, int error) {
    if (error != 0)
        std::fprintf(stderr, "trov: cannot write the directory to %s: %s\n", target.c_str(),
                     std::strerror(error));
}

// One line on standard error, and the status a program that did not start ends with.
int CannotStart(const std::string& why) {
    std::fprintf(stderr, "trov: %s\n", why.c_str());
    return 1;
}

int RunFileManager(const std::string& commandTail) {
    // Started now, they are ready by the time the first directory is read.
    StartKeptThreads();
    std::string lastDirectoryFile = LastDirectoryFile();
    std::vector<std::string> driveNotes;
    FileSystem files = FileSystem::FromEnvironment(&driveNotes);
    // Told before the screen is taken, so the shell's screen stays as it was.
    if (std::string why = WhyNotViewable(files, commandTail); !why.empty()) return CannotStart(why);
    int status = 0;
    try {
        TerminalOptions options;
        options.NoColour = NoColourWanted();
        TerminalScreen screen(options);
        if (!screen.Ready()) return CannotStart("this terminal cannot be used (is TERM set?)");
        TerminalKeyboard keys(screen);
        CommandShell shell(screen, ShellSettings::FromEnvironment());
        Platform io{screen, keys, files, shell};
        Trov app(io);
        RunTrov(app, commandTail, NoColourWanted(), driveNotes);
    } catch (const std::exception& failure) {
        // The screen's destructor has given the terminal back by now.
        status = CannotStart(failure.what());
    }
    if (!lastDirectoryFile.empty())
        TellLastDirectoryFailure(lastDirectoryFile, WriteLastDirectory(files, lastDirectoryFile));
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Shown::UseUtf8Locale();
    switch (ReadToolOption(argc > 1 ? argv[1] : "")) {
    case ToolOption::Help: return Print(UsageText());
    case ToolOption::Version: return Print(VersionText());
    case ToolOption::Unknown: return UnknownOption(argv[1]);
    case ToolOption::EndOfOptions: return RunFileManager(CommandTail(2, argc, argv));
    case ToolOption::None: break;
    }
    return RunFileManager(CommandTail(1, argc, argv));
}
