#pragma once
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// How a test starts a program. A name without a slash is looked up in PATH.
struct ProgramOptions {
    std::string Dir;  // its working directory; empty keeps the test's own
    // Bytes already waiting in a pipe on its standard input at its first read,
    // so it finds every answer there however late it is scheduled; without
    // them, /dev/null. On a terminal they are typed once it has started.
    std::optional<std::string> Input;
    bool InputStaysOpen = false;  // the pipe stays open for more, see InputPipe()
    // Its environment: only these NAME=value entries, or with
    // InheritEnvironment this process's with them set over it.
    std::vector<std::string> Environment;
    bool InheritEnvironment = false;
    std::vector<std::string> Unset;  // names taken out of the inherited environment
    enum class Streams { Separate, Joined, Discarded };
    // Standard output and error: two pipes, one pipe for both, or /dev/null.
    Streams Output = Streams::Separate;
    bool OnTerminal = false;        // a pseudo terminal for all three instead
    long FileSizeLimit = -1;        // RLIMIT_FSIZE in bytes, when not negative
    std::function<void()> InChild;  // runs in the child just before the program starts
    // A program that goes this long without writing or ending is killed.
    std::chrono::milliseconds QuietLimit{60000};
};

// A tool run as the test itself would run it: in the test's own directory
// and environment.
inline ProgramOptions WithTestsEnvironment() {
    ProgramOptions options;
    options.InheritEnvironment = true;
    return options;
}

struct ProgramResult {
    int Status = -1;        // exit status, or 128 + the signal that ended it; -1 when it never ran
    int Signal = 0;         // the signal that ended it; 0 when it exited
    bool TimedOut = false;  // it was killed after its quiet limit
    std::string Out;        // standard output; with standard error when joined; the terminal's bytes
    std::string Err;
    long PeakKilobytes = 0;  // the most memory it held at once
};

// A started program whose output waits in its pipes until Finish reads it.
// It is finished, at the latest, when the value goes.
class StartedProgram {
public:
    StartedProgram(const std::vector<std::string>& argv, const ProgramOptions& options = {});
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    int InputPipe() const { return input_; }
    void CloseInput();
    int OutputPipe() const { return output_; }
    int ErrorPipe() const { return errors_; }
    // Reads all output and waits for the end.
    ProgramResult Finish();
    // Hands the process over to the caller, who waits for it; the pipes are closed.
    pid_t Release();

private:
    void Start(const std::vector<std::string>& argv, const ProgramOptions& options);
    void CloseAll();

    ProgramOptions options_;
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int errors_ = -1;
    bool finished_ = false;
};

// Starts a program and waits for it, with all it wrote.
ProgramResult RunProgram(const std::vector<std::string>& argv, const ProgramOptions& options = {});
