#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// How a program is started in tmux.
struct TmuxOptions {
    int Rows = 25;
    int Columns = 80;
    // "NAME=value" entries added to the clean environment (TROV_DRIVES=...).
    std::vector<std::string> Environment;
    // The pane's working directory; empty for the test's own.
    std::string WorkDir;
};

// A built program running in a pane of a private tmux server (its own socket,
// no configuration file, no status line) with a clean environment: TERM as tmux
// emulates it, TZ=UTC, LANG=C.UTF-8, a fresh temporary HOME and a plain PATH.
// The pane stays open after the program ends, with its last screen as it was,
// so the screen and the exit status can be read.
// The server is killed when the session goes.
class TmuxSession {
public:
    using Duration = std::chrono::milliseconds;
    static constexpr Duration DefaultWait{10000};

    TmuxSession(const std::vector<std::string>& command, const TmuxOptions& options = {});
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Whether tmux can be run at all on this machine.
    static bool Available();
    bool Started() const { return started_; }
    const std::string& Home() const { return home_; }

    // Keys by tmux's names: "Up", "Home", "F1", "M-c", "C-e", "Escape", "Enter".
    bool SendKeys(const std::vector<std::string>& names);
    bool SendKey(const std::string& name) { return SendKeys({name}); }
    // Text typed as it is (UTF-8).
    bool Type(std::string_view text);
    // Text pasted as a terminal pastes it: marked as a paste (bracketed) when
    // the program asked for that, line breaks as carriage returns.
    bool Paste(std::string_view text);
    // Raw bytes, as a terminal would send them.
    bool SendBytes(std::string_view bytes);

    // The pane's text, one string per row, trailing blanks cut as tmux does.
    std::vector<std::string> Lines() const;
    std::string Text() const;
    // The pane's text with the rows scrolled off its top before it.
    std::string TextWithHistory() const;
    // The pane's text with its colours and attributes as escape sequences.
    std::string TextWithColours() const;
    // One row (from 1) with its colours; it starts from plain attributes, so
    // every colour of the row is spelled out in it.
    std::string LineWithColours(int row) const;
    // From now on every byte the program sends to the pane is added to `file`
    // too, as the terminal got it.
    bool RecordOutput(const std::string& file);
    // A tmux format evaluated for the pane ("#{alternate_on}", "#{cursor_x}").
    std::string Format(const std::string& format) const;

    // Polls the screen until the text appears; false when the time ran out.
    bool WaitFor(std::string_view text, Duration timeout = DefaultWait) const;
    bool WaitUntil(const std::function<bool(const std::string& screen)>& done,
                   Duration timeout = DefaultWait) const;
    // Waits for the program to end; its exit status, or 128 + signal, or -1
    // when it is still running.
    int WaitForExit(Duration timeout = DefaultWait) const;
    // Keys typed before the program takes the terminal raw are echoed by the
    // terminal itself; waits until the pane's terminal has echo off.
    bool WaitForEchoOff(Duration timeout = DefaultWait) const;
    bool Resize(int rows, int columns);

private:
    bool Tmux(const std::vector<std::string>& args, std::string* output = nullptr) const;
    std::string socket_;
    std::string home_;
    std::string state_;  // the harness's own files
    bool started_ = false;
};

// Skips a test on a machine without tmux.
#define REQUIRE_TMUX() \
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed"
