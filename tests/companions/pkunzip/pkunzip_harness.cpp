#include "pkunzip_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace pkunzip_test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "pkunzip-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
    root_ = fs::canonical(pattern).string();
}

TempDir::~TempDir() {
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) ::chmod(it->path().c_str(), 0755);
    }
    fs::remove_all(root_, ignored);
}

void TempDir::Write(const std::string& relative, const std::string& content) const {
    fs::create_directories(fs::path(Path(relative)).parent_path());
    std::ofstream(Path(relative), std::ios::binary) << content;
}

std::string TempDir::Read(const std::string& relative) const {
    std::ifstream in(Path(relative), std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

bool TempDir::Has(const std::string& relative) const {
    struct stat info {};
    return ::lstat(Path(relative).c_str(), &info) == 0;
}

void TempDir::SetTime(const std::string& relative, std::time_t seconds) const {
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    if (::utimensat(AT_FDCWD, Path(relative).c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        ADD_FAILURE() << "utimensat " << relative;
}

struct stat TempDir::Info(const std::string& relative) const {
    struct stat info {};
    if (::lstat(Path(relative).c_str(), &info) != 0) ADD_FAILURE() << "lstat " << relative;
    return info;
}

std::vector<std::string> TempDir::Listing(const std::string& relative) const {
    std::vector<std::string> paths;
    fs::path base = relative.empty() ? fs::path(root_) : fs::path(Path(relative));
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(base, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored))
        paths.push_back(it->path().lexically_relative(base).string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

namespace {

[[noreturn]] void StartChild(const std::vector<std::string>& argv, const RunOptions& options) {
    if (!options.Dir.empty() && ::chdir(options.Dir.c_str()) != 0) ::_exit(126);
    if (options.FileSizeLimit >= 0) {
        struct rlimit limit {};
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(options.FileSizeLimit);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    for (const std::string& setting : options.Environment) ::putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
}

int StatusOf(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw); }

// Reads both pipes to their ends; neither may fill up while the other waits.
void Drain(int outFd, int errFd, RunResult& result) {
    struct pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&result.Out, &result.Err};
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, 60000) <= 0) {
            ADD_FAILURE() << "the program wrote nothing for a minute";
            return;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[65536];
            ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else {
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

RunOptions In(const std::string& dir) {
    RunOptions options;
    options.Dir = dir;
    return options;
}

RunResult RunProgram(const std::vector<std::string>& argv, const RunOptions& options) {
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        StartChild(argv, options);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    if (!options.Input.empty() && ::write(in[1], options.Input.data(), options.Input.size()) < 0)
        ADD_FAILURE() << "writing the input";
    ::close(in[1]);
    RunResult result;
    Drain(out[0], err[0], result);
    ::close(out[0]);
    ::close(err[0]);
    int raw = 0;
    struct rusage usage {};
    ::wait4(child, &raw, 0, &usage);
    result.Status = StatusOf(raw);
    result.PeakKilobytes = usage.ru_maxrss;
    return result;
}

RunResult Pkunzip(const std::vector<std::string>& args, const RunOptions& options) {
    std::vector<std::string> argv = {PKUNZIP_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, options);
}

pid_t StartPkunzip(const std::vector<std::string>& args, const std::string& dir) {
    std::vector<std::string> argv = {PKUNZIP_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_t child = ::fork();
    if (child == 0) {
        int nowhere = ::open("/dev/null", O_RDWR);
        for (int fd = 0; fd < 3; ++fd) ::dup2(nowhere, fd);
        StartChild(argv, In(dir));
    }
    return child;
}

void Shell(const std::string& dir, const std::string& command) {
    RunResult result = RunProgram({"/bin/sh", "-c", command}, In(dir));
    ASSERT_EQ(result.Status, 0) << command << "\n" << result.Out << result.Err;
}

RunResult PkunzipAtTerminal(const std::vector<std::string>& args, const std::string& dir, const std::string& typed) {
    std::vector<std::string> argv = {PKUNZIP_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    int master = -1;
    pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) StartChild(argv, In(dir));
    RunResult result;
    if (child < 0) {
        ADD_FAILURE() << "forkpty: " << std::strerror(errno);
        return result;
    }
    if (::write(master, typed.data(), typed.size()) < 0) ADD_FAILURE() << "typing";
    struct pollfd fd = {master, POLLIN, 0};
    while (::poll(&fd, 1, 60000) > 0) {
        char buffer[4096];
        ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got <= 0) break;  // EIO: the program has closed the terminal
        result.Out.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(master);
    int raw = 0;
    ::waitpid(child, &raw, 0);
    result.Status = StatusOf(raw);
    return result;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace pkunzip_test
