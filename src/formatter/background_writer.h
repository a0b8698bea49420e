#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "formatter/line_scan.h"

// Writes blocks to a file on a thread of its own, strictly in the order they
// are queued, so that the next block is filled while the last one is written.
// A fixed number of blocks goes round: filling one waits until one is free,
// so memory stays the same whatever the file's size. The thread starts with
// the first block that more blocks follow; without it (a file of one block,
// no second processor to run it on, or it could not start) every block is
// written as it is queued.
class BackgroundWriter {
public:
    BackgroundWriter(int fd, size_t blockSize, size_t blockCount);
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // A block of blockSize bytes, page aligned, that nothing is written from;
    // waits while every block is queued.
    char* EmptyBlock();
    // Queues the first `size` bytes of a block from EmptyBlock; the block
    // comes back empty once they are written. `more` tells whether other
    // blocks will follow.
    void Queue(char* block, size_t size, bool more);
    // Waits until every queued block is written.
    void Drain();
    // The first failed write, 0 when there was none; after it nothing is
    // written. Final once Drain returned.
    int Error();

private:
    struct Queued {
        char* Block;
        size_t Size;
    };

    void Start();
    void Run();
    void Written(int error);

    int fd_;
    std::vector<PageAlignedBuffer> blocks_;
    std::mutex lock_;
    std::condition_variable queuedOrEnding_;
    std::condition_variable emptied_;
    std::deque<Queued> queued_;  // the front one is being written
    std::vector<char*> empty_;
    int error_ = 0;
    bool ending_ = false;
    bool started_ = false;
    std::thread thread_;
};
