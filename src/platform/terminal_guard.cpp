#include "platform/terminal_guard.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/write_all.h"

namespace {
// A signal handler can reach only static memory, so this one pointer to the live
// guard's state is the program's single mutable global. It is null when no
// guard is live.
std::atomic<TerminalGuard::State*> LiveState{nullptr};

constexpr int EndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                 SIGBUS,  SIGFPE, SIGILL, SIGABRT};
constexpr int NoticeSignals[] = {SIGWINCH, SIGCONT};
constexpr std::size_t SignalCount = std::size(EndingSignals) + std::size(NoticeSignals) + 1;

// Async-signal-safe: only write and tcsetattr. A terminal that takes no
// more bytes still gets its modes back.
void Restore(TerminalGuard::State& state) {
    if (!state.ProgramMode) return;
    state.ProgramMode = 0;
    WriteAll(state.TtyFd, {state.Leave, state.LeaveLength});
    if (state.HaveTermios) tcsetattr(state.TtyFd, TCSAFLUSH, &state.ShellMode);
}

// The handler was installed with SA_RESETHAND, so the raised signal, delivered
// once this returns, takes its default action: the program ends as it would have.
void OnEndingSignal(int signal) {
    int savedErrno = errno;
    if (TerminalGuard::State* state = LiveState.load()) Restore(*state);
    raise(signal);
    errno = savedErrno;
}

void OnNoticeSignal(int) {
    int savedErrno = errno;
    if (TerminalGuard::State* state = LiveState.load()) {
        state->Refresh = 1;
        char byte = 'w';
        if (state->WakeWrite >= 0) (void)!write(state->WakeWrite, &byte, 1);
    }
    errno = savedErrno;
}

// While the program owns the screen, the terminal goes back to the shell first;
// while an outside program has it, it is that program's and is left alone, so
// the program stops with its child as one job. The stop itself is the default
// one, so the shell sees it as it sees any job stop.
void OnStopSignal(int) {
    int savedErrno = errno;
    if (TerminalGuard::State* state = LiveState.load(); state != nullptr && state->ProgramMode) {
        Restore(*state);
        state->Left = 1;
    }
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    struct sigaction mine {};
    sigaction(SIGTSTP, &standard, &mine);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigset_t saved;
    raise(SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, &saved);
    // Stopped here until continued; in an orphaned process group the stop is
    // dropped and the program simply goes on.
    sigprocmask(SIG_SETMASK, &saved, nullptr);
    sigaction(SIGTSTP, &mine, nullptr);
    errno = savedErrno;
}

void RestoreAtExit() {
    if (TerminalGuard::State* state = LiveState.load()) Restore(*state);
}

struct sigaction Action(void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    for (int s : EndingSignals) sigaddset(&action.sa_mask, s);
    for (int s : NoticeSignals) sigaddset(&action.sa_mask, s);
    return action;
}
}  // namespace

TerminalGuard::TerminalGuard(int ttyFd) {
    static_assert(SignalCount <= std::size(decltype(previous_){}));
    state_.TtyFd = ttyFd;
    state_.HaveTermios = tcgetattr(ttyFd, &state_.ShellMode) == 0;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        state_.WakeRead = fds[0];
        state_.WakeWrite = fds[1];
    }
    Install();
}

TerminalGuard::~TerminalGuard() {
    Uninstall();
    if (state_.WakeRead >= 0) close(state_.WakeRead);
    if (state_.WakeWrite >= 0) close(state_.WakeWrite);
}

void TerminalGuard::Install() {
    LiveState.store(&state_);
    std::size_t k = 0;
    struct sigaction ending = Action(OnEndingSignal, SA_RESETHAND);
    for (int s : EndingSignals) sigaction(s, &ending, &previous_[k++]);
    struct sigaction notice = Action(OnNoticeSignal, SA_RESTART);
    for (int s : NoticeSignals) sigaction(s, &notice, &previous_[k++]);
    struct sigaction stop = Action(OnStopSignal, SA_RESTART);
    sigaction(SIGTSTP, &stop, &previous_[k++]);
    // Registered once per guard; it does nothing when no guard is live.
    std::atexit(RestoreAtExit);
}

void TerminalGuard::Uninstall() {
    std::size_t k = 0;
    for (int s : EndingSignals) sigaction(s, &previous_[k++], nullptr);
    for (int s : NoticeSignals) sigaction(s, &previous_[k++], nullptr);
    sigaction(SIGTSTP, &previous_[k++], nullptr);
    TerminalGuard::State* mine = &state_;
    LiveState.compare_exchange_strong(mine, nullptr);
}

// The handlers stay out of the bytes while they change.
void TerminalGuard::SetLeaveBytes(std::string_view bytes) {
    std::sig_atomic_t mode = state_.ProgramMode;
    state_.ProgramMode = 0;
    state_.LeaveLength = std::min(bytes.size(), sizeof state_.Leave);
    std::memcpy(state_.Leave, bytes.data(), state_.LeaveLength);
    state_.ProgramMode = mode;
}

void TerminalGuard::SetProgramMode(bool on) { state_.ProgramMode = on ? 1 : 0; }

void TerminalGuard::RestoreNow() { Restore(state_); }

bool TerminalGuard::TakeRefresh() {
    char bytes[64];
    while (state_.WakeRead >= 0 && read(state_.WakeRead, bytes, sizeof bytes) > 0) {
    }
    if (!state_.Refresh) return false;
    state_.Refresh = 0;
    return true;
}

// The whole process group, as the terminal stops it: a script that started
// the program stops with it, so the shell above sees its job stop.
void TerminalGuard::StopJob() { kill(0, SIGTSTP); }

bool TerminalGuard::TakeLeft() {
    if (!state_.Left) return false;
    state_.Left = 0;
    return true;
}
