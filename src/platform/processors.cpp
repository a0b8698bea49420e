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
