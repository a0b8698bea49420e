#pragma once
#include <sched.h>

// The processors this process may run on: those of its CPU affinity, so a
// narrower set given by the user (taskset, a container's share) is honoured;
// at least 1.
unsigned UsableProcessors();

// Keeps the calling thread on the `nth` (from 1) of the processors it may
// run on other than `besides`, until the pin ends; on none when there is no
// such processor. Some schedulers put a woken thread beside the one that
// woke it, to let the other processors sleep, and move it only at their next
// balance, milliseconds on: work shared out to run side by side is pinned
// apart, for as long as it runs.
class ProcessorPin {
public:
    ProcessorPin(int besides, unsigned nth);
    ~ProcessorPin();
    ProcessorPin(const ProcessorPin&) = delete;
    ProcessorPin& operator=(const ProcessorPin&) = delete;

private:
    cpu_set_t allowed_;
    bool pinned_ = false;
};
