#pragma once
#include <signal.h>

#include <deque>
#include <shared_mutex>
#include <string>
#include <thread>
#include <type_traits>

namespace pkunzip {

// Files being written under temporary names. While this lives, an interrupt,
// a hang-up, a quit or a termination request removes them all and then ends
// the program by that signal, so no half-written file is left behind. It is
// made by the thread that starts the others: the signals are held back from
// that thread and every thread it starts later, and a thread of its own
// waits for them.
class PendingFiles {
public:
    PendingFiles();
    ~PendingFiles();
    PendingFiles(const PendingFiles&) = delete;
    PendingFiles& operator=(const PendingFiles&) = delete;

    // A writer's own place in the list, for one file at a time.
    int NewWriter();
    // Runs `make`, which makes the file at `path` (relative to the working
    // directory), so that a signal either comes before it or finds the file.
    // A `make` that says whether it made the file leaves `path` to its owner
    // when it did not: something of that name may have been there before.
    template <typename Make>
    void Begin(int writer, const std::string& path, Make make) {
        std::shared_lock hold(lock_);
        std::string& pending = paths_[static_cast<std::size_t>(writer)];
        pending = path;
        if constexpr (std::is_same_v<std::invoke_result_t<Make>, bool>) {
            if (!make()) pending.clear();
        } else {
            make();
        }
    }
    // The file has its own name now, or is gone.
    void End(int writer);

private:
    void Watch();

    std::shared_mutex lock_;
    std::deque<std::string> paths_;  // one per writer, empty when it has none
    sigset_t watched_;
    sigset_t before_;
    int signals_ = -1;  // a signalfd for the watched signals
    int stop_ = -1;     // an eventfd that ends the watch
    std::thread watcher_;
};

}  // namespace pkunzip
