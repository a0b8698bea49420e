#pragma once

// Real files in a fresh temporary directory, and the built plix run in it with
// chosen standard input and environment.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "program_run.h"
#include "temp_dir.h"

namespace plix_test {

namespace fs = std::filesystem;

// A fresh temporary directory, as PLIX's tests name its paths.
class TempDir : public ::TempDir {
public:
    TempDir() : ::TempDir("plix-test") {}

    using ::TempDir::Path;
    fs::path Path() const { return Root(); }
    std::string operator/(const std::string& name) const { return Path(name); }
    static std::string ReadFile(const std::string& path) { return ReadWholeFile(path); }
};

struct RunResult {
    std::string Out;  // standard output
    std::string Err;  // standard error
    int Status = -1;  // exit status, or -1 when it did not exit by itself
};

inline std::string BinaryPath() { return PLIX_BINARY; }

inline std::vector<std::string> PlixCommand(const std::vector<std::string>& args) {
    std::vector<std::string> argv{BinaryPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

// plix in `dir` with only the variables in `env`, and `input` already in its
// standard input, so that it finds every answer waiting from its first look
// at the keyboard.
inline ProgramOptions PlixOptions(const fs::path& dir, std::vector<std::string> env,
                                  const std::string& input) {
    ProgramOptions options;
    options.Dir = dir.string();
    options.Input = input;
    options.Environment = std::move(env);
    options.QuietLimit = std::chrono::seconds(20);
    return options;
}

// The exit status, or -1 for a plix that was killed or did not end.
inline int ExitStatus(const ProgramResult& run) {
    if (run.TimedOut) {
        ADD_FAILURE() << "plix did not end";
    }
    return run.Signal == 0 && !run.TimedOut ? run.Status : -1;
}

// Runs plix in `dir` with `args`, `input` on its standard input and only the
// variables in `env` (plus PATH unless given).
inline RunResult RunPlix(const fs::path& dir, const std::vector<std::string>& args,
                         const std::string& input = {}, std::vector<std::string> env = {}) {
    const bool hasPath = std::any_of(env.begin(), env.end(),
                                     [](const std::string& e) { return e.rfind("PATH=", 0) == 0; });
    if (!hasPath)
        env.push_back(std::string("PATH=") +
                      (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"));
    const ProgramResult run = RunProgram(PlixCommand(args), PlixOptions(dir, std::move(env), input));
    return {run.Out, run.Err, ExitStatus(run)};
}

// The four banner lines between empty lines, and the empty line every run prints.
inline std::string BannerAndGap() {
    return "\nP L I X   Version 1.0\nCopyright (C) 2026 The PLIX Developers.\nAll rights reserved.\n"
           "For a list of the switches, type PLIX /h\n\n\n";
}

// Lines "Line 1 ..." to "Line n ..." of varying length, ended by a line feed.
inline std::string NumberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "Line " + std::to_string(i) + " of the sample" +
                std::string(static_cast<size_t>(i % 7), '.') + "\n";
    return text;
}

// Reads the fifo until its writer closes it; `pauseAt` bytes in, calls `pause`
// once while the writer waits for room. From then on it lets the writer on by
// one block at a time until `settled` says so, so the writer cannot race ahead
// of what the pause set going.
inline std::string ReadFifo(int fd, size_t pauseAt, const std::function<void()>& pause,
                            const std::function<bool()>& settled) {
    constexpr size_t Block = 4096;
    std::string got;
    bool paused = false;
    bool unlimited = false;
    char chunk[65536];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!paused && got.size() >= pauseAt) {
            pause();
            paused = true;
        }
        unlimited = unlimited || (paused && settled());
        const ssize_t n = read(fd, chunk, paused && !unlimited ? Block : sizeof chunk);
        if (n > 0) {
            got.append(chunk, static_cast<size_t>(n));
        } else if (n == 0 && !got.empty()) {
            break;  // the writer is gone
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    close(fd);
    return got;
}

}  // namespace plix_test
