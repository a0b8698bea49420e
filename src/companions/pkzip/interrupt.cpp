#include "companions/pkzip/interrupt.h"

#include <atomic>
#include <csignal>

namespace {
// Written by the signal handler only, which has no other way to report.
std::atomic<bool> stopRequested{false};

void RequestStop(int) { stopRequested.store(true); }
}  // namespace

void CatchInterrupts() {
    struct sigaction stop {};
    stop.sa_handler = RequestStop;
    sigemptyset(&stop.sa_mask);
    for (int s : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) sigaction(s, &stop, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
    sigaction(SIGPIPE, &ignore, nullptr);
}

bool Interrupted() { return stopRequested.load(); }
