/*
 * Checks that UsableProcessors counts the processors the calling thread may run on, not those the
 * machine has. The count is compared with the test thread's own affinity, then taken again on a
 * thread pinned to one and to two of them.
 */
#include <gtest/gtest.h>

#include <sched.h>
#include <thread>
#include <vector>

#include "platform/processors.h"

namespace {

std::vector<int> AllowedProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    if (::sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
    return cpus;
}

// What taskset does to a program, done to one thread of ours, so the
// others keep every processor.
unsigned UsableWhenPinnedTo(const std::vector<int>& cpus) {
    // Stays 0 when pinning fails, which matches neither expected count.
    unsigned usable = 0;
    std::thread pinned([&] {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu : cpus) CPU_SET(cpu, &set);
        if (::sched_setaffinity(0, sizeof set, &set) == 0) usable = UsableProcessors();
    });
    pinned.join();
    return usable;
}

TEST(UsableProcessors, FollowTheAffinity) {
    std::vector<int> cpus = AllowedProcessors();
    ASSERT_FALSE(cpus.empty());
    EXPECT_EQ(UsableProcessors(), cpus.size());
    EXPECT_EQ(UsableWhenPinnedTo({cpus[0]}), 1u);
    if (cpus.size() >= 2) {
        EXPECT_EQ(UsableWhenPinnedTo({cpus[0], cpus[1]}), 2u);
    }
}

}  // namespace
