#include <gtest/gtest.h>

#include <sched.h>
#include <csignal>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/processors.h"
#include "platform/side_by_side.h"

namespace {
using namespace std::chrono_literals;

// How often each job ran, after the team is joined.
std::vector<int> RunTeam(unsigned threads) {
    std::vector<std::atomic<int>> runs(threads);
    SideBySide team(threads, [&runs](unsigned t) {
        // Some jobs still run when the caller comes to join.
        if (t % 2 == 1) std::this_thread::sleep_for(2ms);
        runs.at(t).fetch_add(1);
    });
    team.Join();
    std::vector<int> counts;
    for (auto& count : runs) counts.push_back(count.load());
    return counts;
}

std::vector<int> EachButTheFirstOnce(unsigned threads) {
    std::vector<int> counts(threads, 1);
    counts[0] = 0;
    return counts;
}

TEST(SideBySide, EveryJobButTheCallersRunsOnceBeforeJoinReturns) {
    StartKeptThreads();
    for (unsigned threads : {1u, 2u, 3u, 8u, 40u}) {
        EXPECT_EQ(RunTeam(threads), EachButTheFirstOnce(threads)) << threads << " threads";
        EXPECT_EQ(RunTeam(threads), EachButTheFirstOnce(threads)) << threads << " threads, again";
    }
}

TEST(SideBySide, AJobThatSharesOutWorkOfItsOwnFinishes) {
    std::atomic<int> inner{0};
    SideBySide outer(3, [&inner](unsigned) {
        SideBySide team(4, [&inner](unsigned) { inner.fetch_add(1); });
        team.Join();
    });
    outer.Join();
    EXPECT_EQ(inner.load(), 2 * 3);
}

TEST(SideBySide, CallersOnSeveralThreadsAtOnceEachGetTheirWorkDone) {
    std::atomic<int> wrong{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < 4; ++c)
        callers.emplace_back([&wrong] {
            for (int round = 0; round < 50; ++round)
                if (RunTeam(3) != EachButTheFirstOnce(3)) wrong.fetch_add(1);
        });
    for (std::thread& caller : callers) caller.join();
    EXPECT_EQ(wrong.load(), 0);
}

// Waits up to two seconds for `settled`: on a busy machine a thread just
// started may not have run yet, and until it does it holds every signal back
// and may run anywhere.
template <class Settled>
bool Eventually(Settled settled) {
    for (int wait = 0; wait < 2000 && !settled(); ++wait) std::this_thread::sleep_for(1ms);
    return settled();
}

// The processors each other thread may run on, as the kernel tells them.
std::vector<std::string> OthersAllowed() {
    std::string self = std::to_string(::gettid());
    std::vector<std::string> allowed;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        if (task.path().filename() == self) continue;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("Cpus_allowed_list:", 0) == 0)
                allowed.push_back(line.substr(line.find_last_of(" \t") + 1));
    }
    return allowed;
}

TEST(SideBySide, KeptThreadsWaitAndRunOnProcessorsOfTheirOwnApartFromTheCaller) {
    if (UsableProcessors() < 2) GTEST_SKIP() << "needs two processors";
    StartKeptThreads();
    // Settling on a processor is a kept thread's first act.
    ASSERT_FALSE(OthersAllowed().empty());
    EXPECT_TRUE(Eventually([] {
        for (const std::string& cpus : OthersAllowed())
            if (cpus.find_first_of(",-") != std::string::npos) return false;
        return true;
    })) << "a kept thread may run on several processors";
    // The caller comes from a kept thread's processor.
    int here = std::stoi(OthersAllowed().front());
    cpu_set_t mine, one;
    ASSERT_EQ(::sched_getaffinity(0, sizeof mine, &mine), 0);
    CPU_ZERO(&one);
    CPU_SET(here, &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);

    // A job for every kept thread, each long enough that the kept threads
    // take them all before the caller would.
    unsigned jobs = static_cast<unsigned>(OthersAllowed().size()) + 1;
    std::atomic<unsigned> done{0}, onCaller{0}, unpinned{0};
    std::mutex ranMutex;
    std::map<pid_t, std::set<int>> ranOn;  // by thread
    SideBySide team(jobs, [&](unsigned) {
        std::this_thread::sleep_for(20ms);
        cpu_set_t allowed;
        ::sched_getaffinity(0, sizeof allowed, &allowed);
        if (CPU_COUNT(&allowed) != 1) unpinned.fetch_add(1);
        int cpu = ::sched_getcpu();
        if (cpu == here) onCaller.fetch_add(1);
        {
            std::lock_guard<std::mutex> lock(ranMutex);
            ranOn[::gettid()].insert(cpu);
        }
        done.fetch_add(1);
    });
    for (int wait = 0; done.load() + 1 < jobs && wait < 2000; ++wait) std::this_thread::sleep_for(1ms);
    team.Join();
    ::sched_setaffinity(0, sizeof mine, &mine);

    EXPECT_EQ(done.load(), jobs - 1);
    EXPECT_EQ(onCaller.load(), 0u);
    EXPECT_EQ(unpinned.load(), 0u);
    // A kept thread that took no job may still wait where it was; each one
    // that took some ran them all on one processor, none on another's.
    std::set<int> used;
    for (const auto& [thread, cpus] : ranOn) {
        EXPECT_EQ(cpus.size(), 1u) << "thread " << thread;
        used.insert(cpus.begin(), cpus.end());
    }
    EXPECT_EQ(used.size(), ranOn.size()) << "two kept threads ran on one processor";
}
// The signals each other thread holds back, from the kernel.
std::vector<unsigned long long> OthersBlocked() {
    std::string self = std::to_string(::gettid());
    std::vector<unsigned long long> blocked;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        if (task.path().filename() == self) continue;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("SigBlk:", 0) == 0)
                blocked.push_back(std::stoull(line.substr(7), nullptr, 16));
    }
    return blocked;
}

TEST(SideBySide, KeptThreadsLeaveTheTerminalsSignalsToTheMainThread) {
    if (UsableProcessors() < 2) GTEST_SKIP() << "needs two processors";
    StartKeptThreads();
    auto bit = [](int signal) { return 1ull << (signal - 1); };
    EXPECT_TRUE(Eventually([&bit] {
        for (unsigned long long mask : OthersBlocked())
            if ((mask & bit(SIGBUS)) != 0) return false;
        return true;
    }));
    std::vector<unsigned long long> blocked = OthersBlocked();
    ASSERT_FALSE(blocked.empty());
    for (unsigned long long mask : blocked) {
        for (int held : {SIGWINCH, SIGCONT, SIGTSTP, SIGINT, SIGTERM, SIGHUP, SIGCHLD})
            EXPECT_NE(mask & bit(held), 0u) << "signal " << held;
        EXPECT_EQ(mask & bit(SIGBUS), 0u);
    }
}
}  // namespace
