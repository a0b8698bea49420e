/*
 * Starts a program in a detached tmux session on a private server, then types into it and reads
 * its screen by running one short tmux client after another. Commands for the session go through
 * Tmux, which adds the session's socket name, and on to Run, which bounds the time and reports
 * success. The exit status takes another path: the wrapping shell writes it to a file in state_,
 * and WaitForExit polls that file. Waiting is done by polling against a steady clock deadline.
 */
#include "tmux_session.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <iterator>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "program_run.h"

namespace {
constexpr std::chrono::milliseconds PollStep{20};
// No tmux command takes long; one that does is stopped so no test can hang.
constexpr std::chrono::seconds CommandLimit{20};

// Runs a tmux client; its standard output is collected when asked. The
// client's environment is the test's without TMUX, so a test run inside
// tmux still talks only to its own server.
bool Run(const std::vector<std::string>& argv, std::string* output) {
    ProgramOptions options = WithTestsEnvironment();
    options.Unset = {"TMUX"};
    options.QuietLimit = CommandLimit;
    ProgramResult run = RunProgram(argv, options);
    // Handed over even when the command failed, so Text and the other readers, which ignore the
    // result, return whatever was printed, or an empty string.
    if (output != nullptr) *output = std::move(run.Out);
    return !run.TimedOut && run.Status == 0;
}

// tmux-256color where this machine knows it, else the older name tmux also serves.
std::string PaneTerminal() {
    // terminfo files an entry in a directory named after its first letter, here t.
    for (const char* dir : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"})
        if (std::filesystem::exists(std::string(dir) + "/t/tmux-256color")) return "tmux-256color";
    return "screen";
}

std::string UniqueName() {
    // The process id keeps test processes running side by side apart, and the clock separates the
    // sessions of one process.
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return "tmux-test-" + std::to_string(getpid()) + "-" + std::to_string(now);
}

std::string MakeTemporaryDirectory(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / name).string();
    // An empty string marks failure; the constructor checks for it before it starts tmux.
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

// The program runs under a small shell that notes its status and then keeps
// the pane open: a pane that dies gets tmux's own notice written into it,
// which scrolls the program's last screen.
std::vector<std::string> KeptOpen(const std::vector<std::string>& command,
                                  const std::string& statusFile) {
    // After -c and the script, sh takes the next argument as $0 and the rest as $@. The status
    // file therefore travels as $0, and the quoted "$@" runs the command with its arguments
    // unsplit: "a b" stays one word.
    std::vector<std::string> wrapped = {
        "/bin/sh", "-c", "\"$@\"; echo \"$?\" >\"$0\"; exec sleep 2147483647", statusFile};
    wrapped.insert(wrapped.end(), command.begin(), command.end());
    return wrapped;
}
}  // namespace

TmuxSession::TmuxSession(const std::vector<std::string>& command, const TmuxOptions& options)
    : socket_(UniqueName()), home_(MakeTemporaryDirectory("tmux-home-XXXXXX")),
      state_(MakeTemporaryDirectory("tmux-state-XXXXXX")) {
    std::string term = PaneTerminal();
    std::string dir = options.WorkDir.empty() ? std::filesystem::current_path().string()
                                              : options.WorkDir;
    // One client call carries all the commands, parted by ";". exit-empty goes off first because
    // the server has no session yet and would otherwise end. The options precede new-session so
    // that the pane is created with them; without a status line the pane gets all the rows asked
    // for.
    std::vector<std::string> args = {"start-server",
                                     ";",
                                     "set-option",
                                     "-g",
                                     "exit-empty",
                                     "off",
                                     ";",
                                     "set-option",
                                     "-g",
                                     "status",
                                     "off",
                                     ";",
                                     "set-option",
                                     "-g",
                                     "default-terminal",
                                     term,
                                     ";",
                                     "set-option",
                                     "-g",
                                     "remain-on-exit",
                                     "on",
                                     ";",
                                     "new-session",
                                     "-d",
                                     "-x",
                                     std::to_string(options.Columns),
                                     "-y",
                                     std::to_string(options.Rows),
                                     "-c",
                                     dir,
                                     "--",
                                     "env",
                                     "-i",
                                     "TERM=" + term,
                                     "TZ=UTC",
                                     "LANG=C.UTF-8",
                                     "HOME=" + home_,
                                     "PATH=/usr/local/bin:/usr/bin:/bin"};
    // These follow the defaults, so a repeated name such as TERM=... wins, and precede the
    // command, because env takes the first word without "=" as the program to run.
    args.insert(args.end(), options.Environment.begin(), options.Environment.end());
    std::vector<std::string> kept = KeptOpen(command, state_ + "/status");
    args.insert(args.end(), kept.begin(), kept.end());
    // Without the directories tmux is not started at all; an empty state_ would put the status
    // file at /status.
    started_ = !home_.empty() && !state_.empty() && Tmux(args);
}

TmuxSession::~TmuxSession() {
    // The server goes first, so that the program is not left running in directories about to be
    // removed.
    Tmux({"kill-server"});
    std::error_code ignored;
    if (!home_.empty()) std::filesystem::remove_all(home_, ignored);
    if (!state_.empty()) std::filesystem::remove_all(state_, ignored);
}

bool TmuxSession::Available() { return Run({"tmux", "-V"}, nullptr); }

bool TmuxSession::Tmux(const std::vector<std::string>& args, std::string* output) const {
    // These are options of the client itself and must stand before the tmux command.
    std::vector<std::string> argv = {"tmux", "-L", socket_, "-f", "/dev/null"};
    argv.insert(argv.end(), args.begin(), args.end());
    return Run(argv, output);
}

bool TmuxSession::SendKeys(const std::vector<std::string>& names) {
    // tmux presses the key for a name it knows and types other words as characters: "Up" is the
    // arrow, "hello" five letters.
    std::vector<std::string> args = {"send-keys"};
    args.insert(args.end(), names.begin(), names.end());
    return Tmux(args);
}

bool TmuxSession::Type(std::string_view text) {
    // -l turns off the lookup of key names, so "Enter" is typed as five letters, and -- lets the
    // text begin with a dash.
    return Tmux({"send-keys", "-l", "--", std::string(text)});
}

bool TmuxSession::Paste(std::string_view text) {
    // The text goes into a named buffer first, and is pasted only if that worked; -p allows the
    // bracketed form and -d deletes the buffer afterwards.
    return Tmux({"set-buffer", "-b", "pasted", "--", std::string(text)}) &&
           Tmux({"paste-buffer", "-p", "-d", "-b", "pasted"});
}

bool TmuxSession::SendBytes(std::string_view bytes) {
    std::vector<std::string> args = {"send-keys", "-H"};
    char hex[3];
    // Each byte becomes an argument of two hex digits: ESC [ A is sent as 1b 5b 41. The unsigned
    // type matters, since a negative char would print as ffffff.. and be cut to "ff".
    for (unsigned char byte : bytes) {
        std::snprintf(hex, sizeof hex, "%02x", byte);
        args.emplace_back(hex);
    }
    return Tmux(args);
}

std::string TmuxSession::Text() const {
    std::string text;
    Tmux({"capture-pane", "-p"}, &text);
    return text;
}

std::string TmuxSession::TextWithHistory() const {
    std::string text;
    Tmux({"capture-pane", "-p", "-S", "-"}, &text);
    return text;
}

std::vector<std::string> TmuxSession::Lines() const {
    std::vector<std::string> lines;
    std::string text = Text();
    std::size_t start = 0;
    // Blank rows are kept as empty strings: "a\n\nb\n" gives "a", "" and "b".
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

std::string TmuxSession::TextWithColours() const {
    std::string text;
    Tmux({"capture-pane", "-p", "-e"}, &text);
    return text;
}

std::string TmuxSession::LineWithColours(int row) const {
    std::string text;
    // tmux counts the visible rows from 0 and gives negative numbers to the history, so row 1
    // becomes "0".
    std::string line = std::to_string(row - 1);
    Tmux({"capture-pane", "-p", "-e", "-S", line, "-E", line}, &text);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

bool TmuxSession::RecordOutput(const std::string& file) {
    return Tmux({"pipe-pane", "-O", "exec cat >>'" + file + "'"});
}

std::string TmuxSession::Format(const std::string& format) const {
    std::string text;
    Tmux({"display-message", "-p", format}, &text);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

bool TmuxSession::WaitUntil(const std::function<bool(const std::string&)>& done,
                            Duration timeout) const {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The screen is checked before the clock, so even a zero timeout looks once.
        if (done(Text())) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(PollStep);
    }
}

bool TmuxSession::WaitFor(std::string_view text, Duration timeout) const {
    // Rows are separated by newlines in the captured text, so a phrase that wraps onto the next
    // row is not found.
    return WaitUntil([&](const std::string& screen) { return screen.find(text) != std::string::npos; },
                     timeout);
}

int TmuxSession::WaitForExit(Duration timeout) const {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string status;
    // The newline that echo writes last proves the status complete; without this check the "1" of
    // a half-written "139" could pass for it. A file not there yet reads as empty and keeps the
    // loop going.
    while (status.empty() || status.back() != '\n') {
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(PollStep);
        std::ifstream in(state_ + "/status");
        status.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The shell has already turned a signal into 128 plus its number, so a SIGSEGV (11) comes back
    // as 139.
    return std::atoi(status.c_str());
}

bool TmuxSession::WaitForEchoOff(Duration timeout) const {
    // The test opens the pane's terminal only to look at its modes; O_NOCTTY keeps it from
    // becoming the test's controlling terminal.
    const int fd = open(Format("#{pane_tty}").c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    bool raw = false;
    for (termios modes{}; !raw && std::chrono::steady_clock::now() < deadline;) {
        // A failed query counts as echo still on, so it is tried again until the deadline.
        raw = tcgetattr(fd, &modes) == 0 && (modes.c_lflag & ECHO) == 0;
        if (!raw) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    close(fd);
    return raw;
}

bool TmuxSession::Resize(int rows, int columns) {
    // Rows come first here but tmux takes the width as -x: Resize(30, 100) sends -x 100 -y 30.
    return Tmux({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}
