#include "companions/pkunzip/pending_file.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <mutex>

namespace pkunzip {

namespace {

constexpr int WatchedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The watched signals that the caller did not choose to ignore.
sigset_t SignalsToWatch() {
    sigset_t set;
    sigemptyset(&set);
    for (int number : WatchedSignals) {
        struct sigaction before {};
        if (sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaddset(&set, number);
    }
    return set;
}

[[noreturn]] void DieBy(int number) {
    ::signal(number, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, number);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    ::raise(number);
    ::_exit(128 + number);
}

}  // namespace

// Without the descriptors to wait with, the signals keep their usual effect.
PendingFiles::PendingFiles() : watched_(SignalsToWatch()) {
    pthread_sigmask(SIG_BLOCK, &watched_, &before_);
    signals_ = ::signalfd(-1, &watched_, SFD_CLOEXEC);
    stop_ = ::eventfd(0, EFD_CLOEXEC);
    if (signals_ >= 0 && stop_ >= 0) watcher_ = std::thread(&PendingFiles::Watch, this);
    else pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

PendingFiles::~PendingFiles() {
    if (watcher_.joinable()) {
        std::uint64_t one = 1;
        while (::write(stop_, &one, sizeof one) < 0 && errno == EINTR) {
        }
        watcher_.join();
    }
    if (signals_ >= 0) ::close(signals_);
    if (stop_ >= 0) ::close(stop_);
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

int PendingFiles::NewWriter() {
    std::unique_lock hold(lock_);
    paths_.emplace_back();
    return static_cast<int>(paths_.size() - 1);
}

void PendingFiles::End(int writer) {
    std::shared_lock hold(lock_);
    paths_[static_cast<std::size_t>(writer)].clear();
}

// The lock, once taken here, is never given back: no file is begun after the
// list has been cleared, and the program ends.
void PendingFiles::Watch() {
    for (;;) {
        struct pollfd fds[2] = {{signals_, POLLIN, 0}, {stop_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents != 0) return;
        struct signalfd_siginfo info {};
        if (::read(signals_, &info, sizeof info) != sizeof info) continue;
        lock_.lock();
        for (const std::string& path : paths_)
            if (!path.empty()) ::unlink(path.c_str());
        DieBy(static_cast<int>(info.ssi_signo));
    }
}

}  // namespace pkunzip
