#include "platform/processors.h"

#include <algorithm>
#include <sched.h>
#include <thread>

unsigned UsableProcessors() {
    unsigned online = std::thread::hardware_concurrency();
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // A machine with more processors than the set holds fails the call; it
    // then gets what is online.
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return std::max(online, 1u);
    auto count = static_cast<unsigned>(CPU_COUNT(&allowed));
    if (online > 0) count = std::min(count, online);
    return std::max(count, 1u);
}

ProcessorPin::ProcessorPin(int besides, unsigned nth) {
    CPU_ZERO(&allowed_);
    if (::sched_getaffinity(0, sizeof allowed_, &allowed_) != 0) return;
    unsigned seen = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed_) || cpu == besides || ++seen != nth) continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        pinned_ = ::sched_setaffinity(0, sizeof one, &one) == 0;
        return;
    }
}

ProcessorPin::~ProcessorPin() {
    if (pinned_) ::sched_setaffinity(0, sizeof allowed_, &allowed_);
}
