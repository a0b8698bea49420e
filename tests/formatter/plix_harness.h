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
    std::string Out;
    int Status = -1;  // exit status, or -1 when it did not exit by itself
};

inline std::string BinaryPath() { return PLIX_BINARY; }

// Collects the child's output until it closes it, for at most `limit`.
inline std::string DrainOutput(int fd, std::chrono::milliseconds limit) {
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    char chunk[4096];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 50) <= 0) {
            continue;
        }
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got <= 0) {
            break;
        }
        out.append(chunk, static_cast<size_t>(got));
    }
    return out;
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
// returned open for more; its output is returned as a pipe.
inline pid_t SpawnPlix(const fs::path& dir, const std::vector<std::string>& args, std::vector<std::string> env,
                       const std::string& preload, int& input, int& output) {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        ADD_FAILURE() << "pipe";
        return -1;
    }
    if (!Preload(in[1], preload)) {
        close(in[0]), close(in[1]), close(out[0]), close(out[1]);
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
        close(in[0]), close(in[1]), close(out[0]), close(out[1]);
        if (chdir(dir.c_str()) != 0) {
            _exit(126);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    input = in[1];
    output = out[0];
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
    const pid_t child = SpawnPlix(dir, args, env, input, in, out);
    if (child < 0) {
        return {};
    }
    close(in);
    RunResult result;
    result.Out = DrainOutput(out, std::chrono::seconds(20));
    close(out);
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

}  // namespace plix_test
