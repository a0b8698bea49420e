/*
 * Runs a program as a child process and collects its output, exit status and peak memory. Start
 * prepares the environment, file name and pipes before forking; the child then turns into the
 * program while the parent keeps the other ends. Finish reads the output until it ends, then reaps
 * the child, and a quiet limit guards both stages. It does its work once, and the destructor calls
 * it if nobody has finished or released the program.
 */
#include "program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// What the program is given as its environment, worked out before the fork:
// the child may only do what is safe between fork and exec.
std::vector<std::string> EnvironmentFor(const ProgramOptions& options) {
    std::vector<std::string> env;
    if (options.InheritEnvironment) {
        // Inherited entries that are to be set anew are dropped as well, so a name such as PATH
        // does not appear twice with two values.
        std::vector<std::string> dropped = options.Unset;
        for (const std::string& entry : options.Environment) dropped.push_back(NameOf(entry));
        for (char** e = environ; *e != nullptr; ++e)
            if (std::find(dropped.begin(), dropped.end(), NameOf(*e)) == dropped.end())
                env.emplace_back(*e);
    }
    env.insert(env.end(), options.Environment.begin(), options.Environment.end());
    return env;
}

// The file a command name stands for, found in the test's own PATH; a name
// that is nowhere is left as it is, and exec fails with 127.
std::string ProgramFile(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        // The last directory has no colon after it, so the end is capped at the length. For
        // "/a:/b" the rounds cover 0 to 2 and 3 to 5, then start becomes 6 and the loop ends.
        // Empty entries are passed over.
        std::size_t end = std::min(dirs.find(':', start), dirs.size());
        std::string file = dirs.substr(start, end - start) + "/" + name;
        if (end > start && ::access(file.c_str(), X_OK) == 0) return file;
        start = end + 1;
    }
    return name;
}

// The pointers lead into the given strings, which must stay alive and unchanged until exec. The
// closing null is what execve needs to find the end.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    // Marking the descriptor as closed makes a repeated call harmless and keeps a reused number
    // from being closed by mistake.
    fd = -1;
}

// All of `bytes` into the pipe before the program starts.
bool Preload(int pipeIn, const std::string& bytes) {
    // Nothing reads the pipe yet, so a write larger than its capacity would block for good; the
    // pipe is enlarged first.
    if (bytes.size() > static_cast<std::size_t>(::fcntl(pipeIn, F_GETPIPE_SZ)) &&
        ::fcntl(pipeIn, F_SETPIPE_SZ, static_cast<int>(bytes.size())) < 0) {
        ADD_FAILURE() << "the input does not fit into a pipe: " << bytes.size() << " bytes";
        return false;
    }
    if (!bytes.empty() &&
        ::write(pipeIn, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        ADD_FAILURE() << "writing the input: " << std::strerror(errno);
        return false;
    }
    return true;
}

// The descriptors the child's standard streams come from.
struct ChildEnds {
    int In = -1, Out = -1, Err = -1;
};

[[noreturn]] void BecomeProgram(const ChildEnds& ends, const ProgramOptions& options,
                                const std::string& file, char** argv, char** envp) {
    // The copies made by dup2 lose the close-on-exec flag and survive into the program, while the
    // originals vanish. On a terminal all three are -1, as forkpty has already set the streams.
    if (ends.In >= 0) ::dup2(ends.In, STDIN_FILENO);
    if (ends.Out >= 0) ::dup2(ends.Out, STDOUT_FILENO);
    if (ends.Err >= 0) ::dup2(ends.Err, STDERR_FILENO);
    if (!options.Dir.empty() && ::chdir(options.Dir.c_str()) != 0) ::_exit(126);
    if (options.FileSizeLimit >= 0) {
        struct rlimit limit {};
        // The hard limit goes down with the soft one, so an unprivileged program cannot raise it
        // again.
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(options.FileSizeLimit);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Runs last, with streams, directory and size limit already in place; being between fork and
    // exec, it may only do what is safe there.
    if (options.InChild) options.InChild();
    ::execve(file.c_str(), argv, envp);
    ::_exit(127);
}

bool MakePipe(int ends[2]) {
    // Close-on-exec keeps the parent's ends out of the program: holding the write end of its own
    // input, it would never see that input end.
    if (::pipe2(ends, O_CLOEXEC) == 0) return true;
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return false;
}

}  // namespace

StartedProgram::StartedProgram(const std::vector<std::string>& argv, const ProgramOptions& options)
    : options_(options) {
    Start(argv, options);
}

StartedProgram::~StartedProgram() {
    // Reaps a child the caller left behind, so no zombie remains.
    if (!finished_ && pid_ > 0) Finish();
    CloseAll();
}

void StartedProgram::Start(const std::vector<std::string>& argv, const ProgramOptions& options) {
    std::string file = ProgramFile(argv.at(0));
    std::vector<std::string> args = argv, env = EnvironmentFor(options);
    std::vector<char*> argp = Pointers(args), envp = Pointers(env);
    int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
    auto closeAll = [&] {
        for (int* fd : {&in[0], &in[1], &out[0], &out[1], &err[0], &err[1]}) CloseFd(*fd);
    };
    ChildEnds ends;
    if (!options.OnTerminal) {
        if (options.Input) {
            if (!MakePipe(in) || !Preload(in[1], *options.Input)) return closeAll();
        } else {
            in[0] = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        }
        if (options.Output == ProgramOptions::Streams::Discarded) {
            out[1] = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        } else if (!MakePipe(out) ||
                   (options.Output == ProgramOptions::Streams::Separate && !MakePipe(err))) {
            return closeAll();
        }
        // Without an error pipe, standard error shares whatever standard output has: the joined
        // pipe or /dev/null.
        ends = {in[0], out[1], err[1] >= 0 ? err[1] : out[1]};
    }
    int master = -1;
    pid_ = options.OnTerminal ? ::forkpty(&master, nullptr, nullptr, nullptr) : ::fork();
    if (pid_ == 0) BecomeProgram(ends, options, file, argp.data(), envp.data());
    if (pid_ < 0) ADD_FAILURE() << "starting " << argv[0] << ": " << std::strerror(errno);
    // The parent must give up its copies of the child's ends; with the write ends still open here,
    // reading the output would never reach its end.
    CloseFd(in[0]);
    CloseFd(out[1]);
    CloseFd(err[1]);
    input_ = std::exchange(in[1], -1);
    output_ = options.OnTerminal ? master : std::exchange(out[0], -1);
    errors_ = std::exchange(err[0], -1);
    if (options.OnTerminal && options.Input && !options.Input->empty() &&
        ::write(master, options.Input->data(), options.Input->size()) < 0)
        ADD_FAILURE() << "typing: " << std::strerror(errno);
    // With the write end gone, the program meets the end of input after the preloaded bytes. On a
    // terminal there is no separate input descriptor, so nothing closes.
    if (!options.InputStaysOpen) CloseInput();
}

void StartedProgram::CloseInput() { CloseFd(input_); }

void StartedProgram::CloseAll() {
    CloseFd(input_);
    CloseFd(output_);
    CloseFd(errors_);
}

ProgramResult StartedProgram::Finish() {
    ProgramResult result;
    // A second call, or one after a failed start, gets an empty result.
    if (finished_ || pid_ <= 0) return result;
    finished_ = true;
    const int quiet = static_cast<int>(options_.QuietLimit.count());
    // Both pipes are read as they come: neither may fill up while the other waits.
    pollfd fds[2] = {{output_, POLLIN, 0}, {errors_, POLLIN, 0}};
    std::string* sinks[2] = {&result.Out, &result.Err};
    char buffer[65536];
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        // The limit restarts with each round, so it bounds the silence between outputs and not the
        // whole run. Entries set to -1 are ignored by poll.
        int ready = ::poll(fds, 2, quiet);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            ::kill(pid_, SIGKILL);
            result.TimedOut = true;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) sinks[i]->append(buffer, static_cast<std::size_t>(got));
            else if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            else fds[i].fd = -1;  // the end; on a terminal, EIO once the program has closed it
        }
    }
    CloseAll();
    int raw = 0;
    // A program may close its streams and keep running, so the wait for its exit gets a limit of
    // its own; WNOHANG lets the loop check it.
    const auto deadline = std::chrono::steady_clock::now() + options_.QuietLimit;
    pid_t waited;
    struct rusage usage {};
    while ((waited = ::wait4(pid_, &raw, WNOHANG, &usage)) == 0 || (waited < 0 && errno == EINTR)) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            result.TimedOut = true;
            ::wait4(pid_, &raw, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (waited < 0 && !result.TimedOut) return result;  // someone else waited for it
    result.PeakKilobytes = usage.ru_maxrss;
    if (WIFSIGNALED(raw)) {
        result.Signal = WTERMSIG(raw);
        // Follows the shell's convention: a program ended by SIGKILL, number 9, reports 137.
        result.Status = 128 + result.Signal;
    } else {
        result.Status = WEXITSTATUS(raw);
    }
    return result;
}

// Hands the running child over: neither Finish nor the destructor will wait for it afterwards, so
// reaping it falls to the caller.
pid_t StartedProgram::Release() {
    finished_ = true;
    CloseAll();
    return pid_;
}

ProgramResult RunProgram(const std::vector<std::string>& argv, const ProgramOptions& options) {
    return StartedProgram(argv, options).Finish();
}
