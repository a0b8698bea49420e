#pragma once
#include <functional>
#include <thread>
#include <vector>

// Work shared out to threads that run beside the caller. A thread started
// fresh may wait up to a scheduler tick (4 ms) before it first runs, on an
// idle processor or behind its starter on a busy one; a thread kept waiting
// is woken in a tenth of a millisecond. So the threads are started once, at
// start-up, and kept: a big listing shares its work out four times over
// before the first screen. They wait on processors other than the caller's.
class SideBySide {
public:
    // Runs `job(t)` for each t from 1 below `threads` beside the caller, who
    // runs its own share meanwhile and then calls Join.
    SideBySide(unsigned threads, std::function<void(unsigned)> job);
    ~SideBySide();
    SideBySide(const SideBySide&) = delete;
    SideBySide& operator=(const SideBySide&) = delete;

    // Waits for the jobs under way; a job no thread has taken yet runs here.
    void Join();

private:
    std::function<void(unsigned)> job_;
    bool kept_ = false;  // the kept threads run the jobs, else fresh ones
    std::vector<std::thread> fresh_;
    unsigned firstLeft_ = 0;  // the fresh threads' jobs end here
    unsigned threads_ = 0;
    bool joined_ = false;
};

// Starts the kept threads, one fewer than the processors a listing uses, so
// that they are ready by the time the first directory is read.
void StartKeptThreads();
