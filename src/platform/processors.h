#pragma once
#include <sched.h>

// The processors this process may run on: those of its CPU affinity, so a
// narrower set given by the user (taskset, a container's share) is honoured;
// at least 1.
unsigned UsableProcessors();

// The processors the calling thread may run on; none when the kernel's set
// is bigger than a cpu_set_t.
cpu_set_t AllowedProcessors();

// Keeps the calling thread on the `nth` (from 1) of `allowed` other than
// `besides`, or on all of `allowed` when there is no such processor.
void PinApart(const cpu_set_t& allowed, int besides, unsigned nth);
