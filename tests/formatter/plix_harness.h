#pragma once

// Real files in a fresh temporary directory, and the built plix run in it with
// chosen standard input and environment.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace plix_test {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "plix-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
        }
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const { return ReadFile((path_ / name).string()); }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }

private:
    fs::path path_;
};

struct RunResult {
    std::string Out;  // standard output
    std::string Err;  // standard error
    int Status = -1;  // exit status, or -1 when it did not exit by itself
};

inline std::string BinaryPath() { return PLIX_BINARY; }

// Collects what the child writes to `out` and `err` until it closes both,
// for at most `limit`.
inline void DrainOutputs(int out, int err, std::chrono::milliseconds limit, RunResult& result) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    std::string* into[2] = {&result.Out, &result.Err};
    char chunk[4096];
    while ((fds[0].fd >= 0 || fds[1].fd >= 0) && std::chrono::steady_clock::now() < deadline) {
        if (poll(fds, 2, 50) <= 0) {
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].revents == 0) {
                continue;
            }
            const ssize_t got = read(fds[i].fd, chunk, sizeof chunk);
            if (got <= 0) {
                fds[i].fd = -1;
            } else {
                into[i]->append(chunk, static_cast<size_t>(got));
            }
        }
    }
}

// Puts all of `bytes` into the pipe at once, so that plix finds every answer
// waiting from its first look at the keyboard, however late it is scheduled.
inline bool Preload(int pipeIn, const std::string& bytes) {
    if (bytes.size() > static_cast<size_t>(fcntl(pipeIn, F_GETPIPE_SZ)) &&
        fcntl(pipeIn, F_SETPIPE_SZ, static_cast<int>(bytes.size())) < 0) {
        ADD_FAILURE() << "the answers do not fit into a pipe: " << bytes.size() << " bytes";
        return false;
    }
    if (!bytes.empty() && write(pipeIn, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        ADD_FAILURE() << "writing the answers: " << std::strerror(errno);
        return false;
    }
    return true;
}

// Starts plix in `dir` with `input` already in its standard input, which is
// returned open for more; its standard output and standard error are returned
// as pipes.
inline pid_t SpawnPlix(const fs::path& dir, const std::vector<std::string>& args, std::vector<std::string> env,
                       const std::string& preload, int& input, int& output, int& errors) {
    int in[2];
    int out[2];
    int err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) {
        ADD_FAILURE() << "pipe";
        return -1;
    }
    if (!Preload(in[1], preload)) {
        close(in[0]), close(in[1]), close(out[0]), close(out[1]), close(err[0]), close(err[1]);
        return -1;
    }
    const std::string binary = BinaryPath();
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const auto& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& entry : env) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(in[0]), close(in[1]), close(out[0]), close(out[1]), close(err[0]), close(err[1]);
        if (chdir(dir.c_str()) != 0) {
            _exit(126);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    input = in[1];
    output = out[0];
    errors = err[0];
    return child;
}

// The exit status, or -1 after killing a child that does not end in time.
inline int WaitForExit(pid_t child) {
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << "plix did not end";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs plix in `dir` with `args`, `input` on its standard input and only the
// variables in `env` (plus PATH unless given).
inline RunResult RunPlix(const fs::path& dir, const std::vector<std::string>& args, const std::string& input = {},
                         std::vector<std::string> env = {}) {
    const bool hasPath = std::any_of(env.begin(), env.end(), [](const std::string& e) { return e.rfind("PATH=", 0) == 0; });
    if (!hasPath) {
        env.push_back(std::string("PATH=") + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"));
    }
    int in = -1;
    int out = -1;
    int err = -1;
    const pid_t child = SpawnPlix(dir, args, env, input, in, out, err);
    if (child < 0) {
        return {};
    }
    close(in);
    RunResult result;
    DrainOutputs(out, err, std::chrono::seconds(20), result);
    close(out);
    close(err);
    result.Status = WaitForExit(child);
    return result;
}

// The four banner lines between empty lines, and the empty line every run prints.
inline std::string BannerAndGap() {
    return "\nP L I X   Version 1.0\nCopyright (C) 2026 The PLIX Developers.\nAll rights reserved.\n"
           "For a list of the switches, type PLIX /h\n\n\n";
}

// Lines "Line 1 ..." to "Line n ..." of varying length, ended by a line feed.
inline std::string NumberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += "Line " + std::to_string(i) + " of the sample" + std::string(static_cast<size_t>(i % 7), '.') + "\n";
    }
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
