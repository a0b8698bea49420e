#pragma once

// The processors this process may run on: those of its CPU affinity, so a
// narrower set given by the user (taskset, a container's share) is honoured;
// at least 1.
unsigned UsableProcessors();
