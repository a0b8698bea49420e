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

#include "program_run.h"

struct ProgramRun {
    int Status = -1;  // exit status; 128 + the signal that ended it
    std::string Output;
};

inline ProgramOptions CompanionOptions(const std::string& dir, const std::vector<std::string>& env,
                                       const std::function<void()>& inChild) {
    ProgramOptions options;
    options.Dir = dir;
    options.Environment = env;
    options.Output = ProgramOptions::Streams::Joined;
    options.InChild = inChild;
    return options;
}

// A started program whose output waits in a pipe until it is read.
class RunningProgram {
public:
    RunningProgram(const std::vector<std::string>& args, const std::string& dir,
                   const std::vector<std::string>& env, const std::function<void()>& inChild = {})
        : program_(args, CompanionOptions(dir, env, inChild)) {}

    pid_t Pid() const { return program_.Pid(); }
    int OutputPipe() const { return program_.OutputPipe(); }

    // Reads all output and waits for the end.
    ProgramRun Finish() {
        ProgramResult run = program_.Finish();
        return {run.Status, run.Out};
    }

private:
    StartedProgram program_;
};

inline ProgramRun RunProgram(const std::vector<std::string>& args, const std::string& dir,
                             const std::vector<std::string>& env,
                             const std::function<void()>& inChild = {}) {
    RunningProgram program(args, dir, env, inChild);
    return program.Finish();
}
