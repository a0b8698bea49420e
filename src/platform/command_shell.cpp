#include "platform/command_shell.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "platform/screen.h"

extern char** environ;

namespace {
// While a child owns the terminal, Ctrl-C and Ctrl-\ are meant for it alone.
class InterruptsIgnored {
public:
    InterruptsIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &savedInt_);
        sigaction(SIGQUIT, &ignore, &savedQuit_);
    }
    ~InterruptsIgnored() {
        sigaction(SIGINT, &savedInt_, nullptr);
        sigaction(SIGQUIT, &savedQuit_, nullptr);
    }
    InterruptsIgnored(const InterruptsIgnored&) = delete;
    InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;

private:
    struct sigaction savedInt_ {};
    struct sigaction savedQuit_ {};
};

// A shell with job control hands the terminal to its own process groups and
// back when it exits; one that is killed cannot, and the program would then
// read no key. The group that held the terminal before the run gets it back.
class ForegroundKept {
public:
    ForegroundKept() {
        for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
            if (isatty(fd)) {
                fd_ = fd;
                group_ = tcgetpgrp(fd);
                return;
            }
        }
    }
    ~ForegroundKept() {
        if (fd_ < 0 || group_ <= 0 || tcgetpgrp(fd_) == group_) return;
        // Out of the foreground, tcsetpgrp would stop the program with SIGTTOU.
        sigset_t ttou;
        sigset_t saved;
        sigemptyset(&ttou);
        sigaddset(&ttou, SIGTTOU);
        sigprocmask(SIG_BLOCK, &ttou, &saved);
        tcsetpgrp(fd_, group_);
        sigprocmask(SIG_SETMASK, &saved, nullptr);
    }
    ForegroundKept(const ForegroundKept&) = delete;
    ForegroundKept& operator=(const ForegroundKept&) = delete;

private:
    int fd_ = -1;
    pid_t group_ = -1;
};

std::vector<std::string> Arguments(const ShellSettings& settings, const std::string& line) {
    if (line.empty()) {
        if (!settings.Comspec.empty()) return {settings.Comspec};
        return {settings.LoginShell.empty() ? "/bin/sh" : settings.LoginShell};
    }
    return {settings.Comspec.empty() ? "/bin/sh" : settings.Comspec, "-c", line};
}

std::vector<std::string> Environment(const std::string& pathPrefix) {
    std::vector<std::string> entries;
    bool havePath = false;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text = *entry;
        if (!pathPrefix.empty() && text.starts_with("PATH=")) {
            text = "PATH=" + pathPrefix + ":" + text.substr(5);
            havePath = true;
        }
        entries.push_back(std::move(text));
    }
    if (!pathPrefix.empty() && !havePath) entries.push_back("PATH=" + pathPrefix + ":/usr/bin:/bin");
    return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// In the child, before exec: what the program handles or ignores goes back to
// the defaults, so the child reacts to signals as if started from a shell.
[[noreturn]] void BecomeChild(char* const argv[], char* const envp[], const std::string& failure) {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (int s : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGWINCH,
                  SIGCONT, SIGCHLD})
        sigaction(s, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execvpe(argv[0], argv, envp);
    (void)!write(STDERR_FILENO, failure.data(), failure.size());
    _exit(127);
}

int WaitForChild(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool IsPlainWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("._-+,:@%/").find(c) != std::string_view::npos;
}

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
}  // namespace

std::string ShellQuoted(std::string_view name) {
    std::string word = name.starts_with('-') ? "./" + std::string(name) : std::string(name);
    bool plain = !word.empty();
    for (char c : word) plain = plain && IsPlainWordCharacter(c);
    if (plain) return word;
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

bool IsExecutableFile(const std::string& hostPath) {
    struct stat info {};
    return ::stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0111);
}

std::string CompanionDirectory() {
    std::error_code ignored;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ignored);
    if (program.empty()) return {};
    std::filesystem::path here = program.parent_path();
    // Installed, bin/ stands beside libexec/trov; in the build tree the
    // program is two levels below companions/. The installed place is tried
    // first, as from /usr/bin the build tree's would be /companions.
    for (const char* relative : {"../libexec/trov", "../../companions", "../companions"}) {
        std::filesystem::path candidate = (here / relative).lexically_normal();
        if (IsDirectory(candidate.string())) return candidate.string();
    }
    return {};
}

ShellSettings ShellSettings::FromEnvironment() {
    return ShellSettings{Variable("COMSPEC"), Variable("SHELL"), CompanionDirectory()};
}

void CommandShell::RunShell(const std::string& line) {
    std::vector<std::string> args = Arguments(Settings, line);
    std::vector<std::string> environment = Environment(Settings.PathPrefix);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(environment);
    std::string failure = "cannot run " + args[0] + "\r\n";
    display_.Suspend();
    {
        InterruptsIgnored interrupts;
        ForegroundKept foreground;
        pid_t child = fork();
        if (child == 0) BecomeChild(argv.data(), envp.data(), failure);
        lastStatus_ = child < 0 ? -1 : WaitForChild(child);
    }
    display_.Resume();
}
