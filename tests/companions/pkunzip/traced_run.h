#pragma once
// PKUNZIP held at a chosen system call of its own, so that a test can do
// something at just that moment: send a signal while a file is being
// written, or put a file where the program found none a moment before.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pkunzip_test {

// One system call of the program's main thread, at its entry or its exit.
struct SystemCall {
    pid_t Pid = -1;
    bool Entry = true;
    std::uint64_t Number = 0;
    std::uint64_t Args[6]{};
    std::int64_t Result = 0;  // at its exit
    // The string that argument `index` points to in the program.
    std::string Text(int index) const;
};

struct Held {
    bool Stopped = false;  // whether any call was picked
    int Status = -1;       // the exit status, or 128 + the signal that ended it
};

// Runs PKUNZIP in `dir`, output discarded, and holds it at the first call
// that `picks` picks, where `then` runs. `then` returns true to let the
// program go on, false to keep it held until something it sent ends it
// (a minute at most: then it is killed and the test fails).
// Only the thread that starts the program is followed, which is all of it
// for an archive of a few files.
Held RunHeld(const std::vector<std::string>& args, const std::string& dir,
             const std::function<bool(const SystemCall&)>& picks,
             const std::function<bool(const SystemCall&)>& then);

}  // namespace pkunzip_test
