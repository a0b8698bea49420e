#pragma once
#include <atomic>
#include <thread>

namespace pkunzip {

// The lock the threads share one archive handle under. It is held for a
// few microseconds at a time, by threads that each want it once per file:
// waiting in the kernel to be woken costs more than the wait itself, so a
// thread that finds it taken tries again, and gives way now and then.
class ArchiveLock {
public:
    void lock() {
        for (int tries = 1; held_.test_and_set(std::memory_order_acquire); ++tries)
            if (tries % 64 == 0) std::this_thread::yield();
    }
    void unlock() { held_.clear(std::memory_order_release); }

private:
    std::atomic_flag held_ = ATOMIC_FLAG_INIT;
};

}  // namespace pkunzip
