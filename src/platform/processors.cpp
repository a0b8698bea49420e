#include "platform/processors.h"

#include <algorithm>
#include <sched.h>
#include <thread>

cpu_set_t AllowedProcessors() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) CPU_ZERO(&allowed);
    return allowed;
}

unsigned UsableProcessors() {
    unsigned online = std::thread::hardware_concurrency();
    cpu_set_t allowed = AllowedProcessors();
    auto count = static_cast<unsigned>(CPU_COUNT(&allowed));
    // A machine with more processors than the set holds fails the call, and
    // the set is empty; it then gets what is online.
    if (count == 0) return std::max(online, 1u);
    if (online > 0) count = std::min(count, online);
    return std::max(count, 1u);
}

void PinApart(const cpu_set_t& allowed, int besides, unsigned nth) {
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    unsigned seen = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed) && cpu != besides && ++seen == nth) CPU_SET(cpu, &chosen);
    const cpu_set_t& set = CPU_COUNT(&chosen) == 1 ? chosen : allowed;
    if (CPU_COUNT(&set) > 0) ::sched_setaffinity(0, sizeof set, &set);
}
