#pragma once

#include <csignal>

#include "formatter/keyboard.h"

// While it lives, Ctrl-C, SIGTERM and SIGHUP reach `keys` as StopKey instead of
// ending the program at once, so that the formatting stops between two lines
// as Esc stops it and the blocks already made still reach the target. A
// second such signal ends the program at once, for a target that takes
// nothing more. A signal that was ignored when PLIX started stays ignored.
class StopSignals {
public:
    explicit StopSignals(Keyboard& keys);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    Keyboard& keys_;
    int wake_[2] = {-1, -1};
    struct sigaction previous_[3] = {};
    bool installed_[3] = {};
};
