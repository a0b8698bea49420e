#include "formatter/stop_signals.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {

constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};

// A signal handler reaches only static memory: the writing end of the live
// StopSignals' pipe is the formatter's one mutable global, -1 when none lives.
std::atomic<int> WakeWrite{-1};

// Async-signal-safe: one write into a pipe that never blocks.
void OnStopSignal(int) {
    const int savedErrno = errno;
    const char byte = 's';
    const int fd = WakeWrite.load();
    if (fd >= 0) (void)!write(fd, &byte, 1);
    errno = savedErrno;
}

}  // namespace

StopSignals::StopSignals(Keyboard& keys) : keys_(keys) {
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        wake_[0] = wake_[1] = -1;
        return;  // without a pipe the signals keep their usual effect
    }
    WakeWrite.store(wake_[1]);
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    stop.sa_flags = SA_RESETHAND;
    sigemptyset(&stop.sa_mask);
    for (size_t i = 0; i < std::size(Signals); ++i) {
        struct sigaction current {};
        sigaction(Signals[i], nullptr, &current);
        if (current.sa_handler != SIG_IGN)
            installed_[i] = sigaction(Signals[i], &stop, &previous_[i]) == 0;
    }
    keys_.WatchForStop(wake_[0]);
}

StopSignals::~StopSignals() {
    if (wake_[0] < 0) return;
    keys_.WatchForStop(-1);
    for (size_t i = 0; i < std::size(Signals); ++i) {
        if (installed_[i]) sigaction(Signals[i], &previous_[i], nullptr);
    }
    WakeWrite.store(-1);
    close(wake_[0]);
    close(wake_[1]);
}
