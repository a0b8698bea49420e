#pragma once

// Runs a built companion program as a shell would: in a directory, with an
// environment of its own, its standard output and error caught together.

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct ProgramRun {
    int Status = -1;  // exit status; 128 + the signal that ended it
    std::string Output;
};

// A started program whose output waits in a pipe until it is read.
class RunningProgram {
public:
    RunningProgram(const std::vector<std::string>& args, const std::string& dir, const std::vector<std::string>& env,
                   const std::function<void()>& inChild = {}) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
            return;
        }
        std::vector<std::string> argCopy = args, envCopy = env;
        std::vector<char*> argv, envp;
        for (auto& a : argCopy) argv.push_back(a.data());
        for (auto& e : envCopy) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(out[1], STDERR_FILENO);
            int devNull = ::open("/dev/null", O_RDONLY);
            ::dup2(devNull, STDIN_FILENO);
            if (::chdir(dir.c_str()) != 0) _exit(125);
            if (inChild) inChild();
            ::execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        ::close(out[1]);
        output_ = out[0];
    }
    ~RunningProgram() {
        if (pid_ > 0 && status_ < 0) Finish();
        if (output_ >= 0) ::close(output_);
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    pid_t Pid() const { return pid_; }
    int OutputPipe() const { return output_; }

    // Reads all output and waits for the end.
    ProgramRun Finish() {
        ProgramRun run;
        char buffer[4096];
        ssize_t got;
        while (output_ >= 0 && ((got = ::read(output_, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)))
            if (got > 0) run.Output.append(buffer, static_cast<std::size_t>(got));
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        status_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
        run.Status = status_;
        return run;
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    int status_ = -1;
};

inline ProgramRun RunProgram(const std::vector<std::string>& args, const std::string& dir,
                             const std::vector<std::string>& env, const std::function<void()>& inChild = {}) {
    RunningProgram program(args, dir, env, inChild);
    return program.Finish();
}
