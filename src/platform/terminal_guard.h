#pragma once
#include <csignal>
#include <string_view>
#include <termios.h>

// Gives the terminal back in a sane state on every way out of the program:
// normal exit, exit(), SIGTERM, SIGHUP, SIGINT and the crash signals. A stop
// (SIGTSTP) gives it back the same way before the program stops. It also
// notes window resizes and continues after a stop, and wakes a waiting reader
// through a pipe. Its SIGTSTP handler is in place before curses starts, so
// curses never installs its own, which would take whatever modes an outside
// program left for the program's own. Only one guard is live at a time.
class TerminalGuard {
public:
    // Saves the terminal's shell mode of `ttyFd` and installs the handlers.
    explicit TerminalGuard(int ttyFd);
    ~TerminalGuard();
    TerminalGuard(const TerminalGuard&) = delete;
    TerminalGuard& operator=(const TerminalGuard&) = delete;

    // The bytes that take the terminal out of full-screen mode, kept ready so a
    // signal handler only has to write them.
    void SetLeaveBytes(std::string_view bytes);
    // While the program owns the screen, a way out writes the leave bytes and
    // puts back the shell mode; otherwise it leaves the terminal alone.
    void SetProgramMode(bool on);
    // Does what a signal would do, for exit paths without one.
    void RestoreNow();
    // Readable after a resize or a continue; drained by TakeRefresh.
    int WakeFd() const { return state_.WakeRead; }
    // True once after each resize or continue.
    bool TakeRefresh();
    // Stops the program's whole job, as the terminal's suspend key would, and
    // returns once it goes on.
    void StopJob();
    // True once after a stop that gave the terminal back: the program must
    // take it again.
    bool TakeLeft();

    // Everything a handler needs, in memory it can read without locks.
    struct State {
        int TtyFd = -1;
        bool HaveTermios = false;
        termios ShellMode{};
        char Leave[256] = {};
        std::size_t LeaveLength = 0;
        volatile std::sig_atomic_t ProgramMode = 0;
        volatile std::sig_atomic_t Refresh = 0;
        volatile std::sig_atomic_t Left = 0;
        int WakeRead = -1;
        int WakeWrite = -1;
    };

private:
    void Install();
    void Uninstall();
    State state_;
    struct sigaction previous_[12] = {};
};
