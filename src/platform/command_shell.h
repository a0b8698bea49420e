#pragma once
#include <string>
#include <string_view>

class Screen;

// Where the command interpreter and the programs it runs are found; start-up
// fills it from the environment, tests set it themselves.
struct ShellSettings {
    std::string Comspec;     // the interpreter for every run when set
    std::string LoginShell;  // the interactive interpreter without Comspec
    std::string PathPrefix;  // put in front of PATH for the programs run
    // COMSPEC and SHELL.
    static ShellSettings FromEnvironment();
};

// A file name as one word of a POSIX shell command line: quoted unless it
// holds only letters, digits and ._-+,:@%/; "./-name" when it starts with '-'.
std::string ShellQuoted(std::string_view name);
// A regular file with an execute bit set.
bool IsExecutableFile(const std::string& hostPath);
// The directory of the companion programs beside the running program, in the
// build tree or installed; empty when there is none.
std::string CompanionDirectory();

// Runs command lines through the command interpreter in the current directory
// and waits for them, with the terminal handed over meanwhile. Keys such as
// Ctrl-C typed at the child are the child's: the program itself lives on.
class CommandShell {
public:
    CommandShell(Screen& display, ShellSettings settings)
        : Settings(std::move(settings)), display_(display) {}

    // `Comspec -c line` (else /bin/sh -c line); an empty line starts the
    // interpreter interactively.
    void RunShell(const std::string& line);
    // How the last run ended: its exit status, 128 + the signal that ended it,
    // or -1 when it could not be started.
    int LastStatus() const { return lastStatus_; }

    ShellSettings Settings;

private:
    Screen& display_;
    int lastStatus_ = 0;
};
