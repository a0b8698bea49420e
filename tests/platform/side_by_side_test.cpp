#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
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

// The processors a thread may run on, as the kernel tells them.
std::string AllowedOf(const std::filesystem::path& task) {
    std::ifstream status(task / "status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Cpus_allowed_list:", 0) == 0) return line;
    return "";
}

// Every other thread's that differs from the calling one's.
std::vector<std::string> OthersAllowedDifferently() {
    std::string self = std::to_string(::gettid());
    std::string mine = AllowedOf(std::filesystem::path("/proc/self/task") / self);
    std::vector<std::string> differ;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        if (task.path().filename() != self && AllowedOf(task.path()) != mine)
            differ.push_back(task.path().filename().string() + " " + AllowedOf(task.path()));
    return differ;
}

TEST(SideBySide, AJobRunsOnAnotherProcessorThanTheCallerAndGivesItBack) {
    if (UsableProcessors() < 2) GTEST_SKIP() << "needs two processors";
    StartKeptThreads();
    ASSERT_EQ(OthersAllowedDifferently(), std::vector<std::string>{});
    cpu_set_t mine;
    ASSERT_EQ(::sched_getaffinity(0, sizeof mine, &mine), 0);
    int here = ::sched_getcpu();
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(here, &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);

    std::atomic<int> ranOn{-1};
    std::atomic<int> mayRunOn{0};
    SideBySide team(2, [&](unsigned) {
        cpu_set_t allowed;
        ::sched_getaffinity(0, sizeof allowed, &allowed);
        mayRunOn = CPU_COUNT(&allowed);
        ranOn = ::sched_getcpu();
    });
    // Joined only once a kept thread has run the job, not the caller.
    for (int wait = 0; ranOn.load() < 0 && wait < 2000; ++wait) std::this_thread::sleep_for(1ms);
    team.Join();
    ::sched_setaffinity(0, sizeof mine, &mine);

    EXPECT_GE(ranOn.load(), 0);
    EXPECT_NE(ranOn.load(), here);
    EXPECT_EQ(mayRunOn.load(), 1);
    EXPECT_EQ(OthersAllowedDifferently(), std::vector<std::string>{});
}
}  // namespace
