#include "companions/pkunzip/pending_file.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace pkunzip {

namespace {

// A signal handler reaches nothing but globals; these two are the program's
// only ones, written while the signals are held back.
char pendingPath[PATH_MAX];
volatile sig_atomic_t pendingSet = 0;

constexpr int WatchedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void RemovePendingAndDie(int signalNumber) {
    if (pendingSet) ::unlink(pendingPath);
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

class HeldSignals {
public:
    HeldSignals() {
        sigset_t held;
        sigemptyset(&held);
        for (int number : WatchedSignals) sigaddset(&held, number);
        sigprocmask(SIG_BLOCK, &held, &before_);
    }
    ~HeldSignals() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t before_;
};

}  // namespace

void WatchSignalsForPendingFile() {
    for (int number : WatchedSignals) {
        struct sigaction action {};
        action.sa_handler = RemovePendingAndDie;
        sigemptyset(&action.sa_mask);
        for (int other : WatchedSignals) sigaddset(&action.sa_mask, other);
        struct sigaction before {};
        // A signal the caller chose to ignore stays ignored.
        if (sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(number, &action, nullptr);
    }
}

void SetPendingFile(const std::string& path) {
    HeldSignals held;
    pendingSet = 0;
    if (path.size() >= sizeof pendingPath) return;
    std::memcpy(pendingPath, path.c_str(), path.size() + 1);
    pendingSet = 1;
}

void ClearPendingFile() {
    HeldSignals held;
    pendingSet = 0;
}

}  // namespace pkunzip
