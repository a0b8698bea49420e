/*
 * Passes filled blocks from the caller to a writing thread and back: EmptyBlock takes one from
 * empty_, Queue puts it on queued_, and Run writes it and returns it through Written. One mutex
 * guards both lists, the error and the ending flag, but is released during the thread's writes.
 * Without a thread, Queue does the same steps itself.
 */
#include "formatter/background_writer.h"

#include <csignal>
#include <pthread.h>
#include <sched.h>
#include <system_error>

#include "formatter/block_writer.h"

namespace {

bool MoreThanOneProcessor() {
    cpu_set_t allowed;
    // Counts the processors the calling thread may run on, not those installed; a failed query
    // counts as one.
    return sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 1;
}

}  // namespace

BackgroundWriter::BackgroundWriter(int fd, size_t blockSize, size_t blockCount) : fd_(fd) {
    blocks_.reserve(blockCount);
    for (size_t i = 0; i < blockCount; ++i) empty_.push_back(blocks_.emplace_back(blockSize).Data());
}

void BackgroundWriter::Start() {
    started_ = true;
    if (!MoreThanOneProcessor()) {
        return;  // a thread would only take turns with the one that fills the blocks
    }
    // Signals go to the main thread only, which holds them back while the
    // terminal is raw; the thread starts with the mask it is created with.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // Without a thread the blocks are written in turn, as they come.
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

BackgroundWriter::~BackgroundWriter() {
    if (thread_.joinable()) {
        {
            // Run returns only when queued_ is empty, so blocks still queued are written before
            // the join ends.
            const std::lock_guard<std::mutex> hold(lock_);
            ending_ = true;
        }
        queuedOrEnding_.notify_one();
        thread_.join();
    }
}

// Needs lock_ held, as it changes both lists; a later error never replaces the first.
void BackgroundWriter::Written(int error) {
    if (error_ == 0) error_ = error;
    empty_.push_back(queued_.front().Block);
    queued_.pop_front();
}

void BackgroundWriter::Run() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        queuedOrEnding_.wait(hold, [this] { return !queued_.empty() || ending_; });
        if (queued_.empty()) return;
        const Queued next = queued_.front();
        const bool failed = error_ != 0;
        hold.unlock();
        // After a failure blocks are still taken off the queue, unwritten, so that EmptyBlock and
        // Drain do not wait forever.
        const int error = failed ? 0 : WriteFully(fd_, next.Block, next.Size);
        hold.lock();
        Written(error);
        emptied_.notify_all();
    }
}

char* BackgroundWriter::EmptyBlock() {
    std::unique_lock<std::mutex> hold(lock_);
    emptied_.wait(hold, [this] { return !empty_.empty(); });
    char* block = empty_.back();
    empty_.pop_back();
    return block;
}

void BackgroundWriter::Queue(char* block, size_t size, bool more) {
    if (more && !started_) Start();
    std::unique_lock<std::mutex> hold(lock_);
    queued_.push_back({block, size});
    if (!thread_.joinable()) {
        Written(error_ != 0 ? 0 : WriteFully(fd_, block, size));
        return;
    }
    hold.unlock();
    queuedOrEnding_.notify_one();
}

void BackgroundWriter::Drain() {
    std::unique_lock<std::mutex> hold(lock_);
    // A block stays at the front while it is written, so an empty queue means the last write has
    // ended too.
    emptied_.wait(hold, [this] { return queued_.empty(); });
}

int BackgroundWriter::Error() {
    const std::lock_guard<std::mutex> hold(lock_);
    return error_;
}
