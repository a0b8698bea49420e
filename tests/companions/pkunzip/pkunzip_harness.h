#pragma once
// Real files in a fresh temporary directory, and the built PKUNZIP run on
// them with chosen input, working directory and limits.

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace pkunzip_test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Root() const { return root_; }
    std::string Path(const std::string& relative) const { return root_ + "/" + relative; }
    // Writes a file, making the directories on its way.
    void Write(const std::string& relative, const std::string& content) const;
    std::string Read(const std::string& relative) const;
    bool Has(const std::string& relative) const;
    // Sets the time of last change, in seconds since 1970.
    void SetTime(const std::string& relative, std::time_t seconds) const;
    struct stat Info(const std::string& relative) const;
    // Every path below the root, "a/b" style, sorted.
    std::vector<std::string> Listing(const std::string& relative = "") const;

private:
    std::string root_;
};

struct RunResult {
    int Status = -1;  // the exit status, or 128 + the signal that ended it
    std::string Out;
    std::string Err;
    long PeakKilobytes = 0;  // the most memory it held at once
};

struct RunOptions {
    std::string Dir;                       // working directory; empty keeps the test's own
    std::string Input;                     // standard input, from a pipe
    long FileSizeLimit = -1;               // RLIMIT_FSIZE in bytes, when not negative
    std::vector<std::string> Environment;  // NAME=value added for the run
};

// Options that only set the working directory.
RunOptions In(const std::string& dir);

// Runs a program with arguments, waiting for it; output captured.
RunResult RunProgram(const std::vector<std::string>& argv, const RunOptions& options = {});

// Runs PKUNZIP itself.
RunResult Pkunzip(const std::vector<std::string>& args, const RunOptions& options = {});

// Starts PKUNZIP in `dir` without waiting; its output goes nowhere.
pid_t StartPkunzip(const std::vector<std::string>& args, const std::string& dir);

// Runs a shell command line in `dir`, failing the test when it fails.
void Shell(const std::string& dir, const std::string& command);

// Runs PKUNZIP on a pseudo terminal, typing `typed` once it asks; what it
// wrote to the terminal comes back.
RunResult PkunzipAtTerminal(const std::vector<std::string>& args, const std::string& dir,
                            const std::string& typed);

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

}  // namespace pkunzip_test
