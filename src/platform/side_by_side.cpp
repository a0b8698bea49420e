#include "platform/side_by_side.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <utility>

#include "platform/file_system.h"
#include "platform/processors.h"

namespace {
thread_local bool onKeptThread = false;

// Long enough for a thread put beside its creator to move, short against
// the tick a thread started on a sleeping processor may wait for.
constexpr std::chrono::microseconds SettlingTime{500};

// The kept threads. One caller at a time has them; another, or a job that
// shares out work of its own, gets fresh threads.
//
// Some schedulers wake a thread beside the one that woke it, to let the
// other processors sleep, and move it only at their next balance,
// milliseconds on; meanwhile the two share one processor. So each kept
// thread waits on a processor of its own other than the caller's, where
// it is woken and runs at once, and moves only when a caller comes from
// its processor.
class KeptThreads {
public:
    explicit KeptThreads(unsigned count) : allowed_(AllowedProcessors()) {
        int creator = ::sched_getcpu();
        unsigned started = 0;
        // Signals go to the main thread only, as when it was the only one; a
        // thread starts with the mask it is created with. A fault is the
        // faulting thread's own.
        sigset_t held, before;
        sigfillset(&held);
        for (int fault : {SIGBUS, SIGSEGV, SIGFPE, SIGILL}) sigdelset(&held, fault);
        pthread_sigmask(SIG_BLOCK, &held, &before);
        try {
            for (unsigned slot = 1; slot <= count; ++slot, ++started)
                std::thread([this, slot, creator] { Serve(slot, creator); }).detach();
        } catch (const std::system_error&) {
        }
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        // A new thread may be put beside its creator, to run when the creator
        // next waits; waiting a moment now lets it go to its own processor.
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait_for(lock, SettlingTime, [this, started] { return settled_ == started; });
    }

    bool Take() { return !onKeptThread && taken_.try_lock(); }

    void Begin(const std::function<void(unsigned)>* job, unsigned jobs) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = job;
            jobs_ = jobs;
            caller_ = ::sched_getcpu();
            next_ = 1;
        }
        // As many as there are jobs: a thread woken for none only goes back to waiting.
        for (unsigned i = 1; i < jobs; ++i) wake_.notify_one();
    }

    void End() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (next_ < jobs_) {
            unsigned index = next_++;
            lock.unlock();
            (*job_)(index);
            lock.lock();
        }
        done_.wait(lock, [this] { return running_ == 0; });
        job_ = nullptr;
        jobs_ = 0;
        lock.unlock();
        taken_.unlock();
    }

private:
    void Serve(unsigned slot, int besides) {
        onKeptThread = true;
        PinApart(allowed_, besides, slot);
        std::unique_lock<std::mutex> lock(mutex_);
        ++settled_;
        done_.notify_all();
        for (;;) {
            wake_.wait(lock, [this] { return next_ < jobs_; });
            unsigned index = next_++;
            const std::function<void(unsigned)>* job = job_;
            int caller = caller_;
            ++running_;
            lock.unlock();
            if (caller != besides) PinApart(allowed_, besides = caller, slot);
            (*job)(index);
            lock.lock();
            if (--running_ == 0) done_.notify_all();
        }
    }

    const cpu_set_t allowed_;
    std::mutex taken_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(unsigned)>* job_ = nullptr;
    unsigned jobs_ = 0, next_ = 1, running_ = 0, settled_ = 0;
    int caller_ = -1;  // the processor the caller was on
};

// Never destroyed: the threads wait on it until the process ends.
KeptThreads& Kept() {
    static KeptThreads* kept = new KeptThreads(FileSystem::ListingThreads() - 1);
    return *kept;
}
}  // namespace

SideBySide::SideBySide(unsigned threads, std::function<void(unsigned)> job)
    : job_(std::move(job)), threads_(threads) {
    if (threads_ < 2) return;
    kept_ = Kept().Take();
    if (kept_) {
        Kept().Begin(&job_, threads_);
        return;
    }
    firstLeft_ = 1;
    try {
        for (; firstLeft_ < threads_; ++firstLeft_) fresh_.emplace_back(job_, firstLeft_);
    } catch (const std::system_error&) {
    }
}

SideBySide::~SideBySide() { Join(); }

void SideBySide::Join() {
    if (joined_ || threads_ < 2) return;
    joined_ = true;
    if (kept_) return Kept().End();
    for (unsigned t = firstLeft_; t < threads_; ++t) job_(t);
    for (std::thread& thread : fresh_) thread.join();
}

void StartKeptThreads() { Kept(); }
