#pragma once
#include <cstdint>
#include <sys/stat.h>
#include <vector>

#include "platform/directory_batches.h"

// Every name of a big directory is read at start-up before anything else can
// run, on one processor while any other waits. A hash-indexed directory
// hands its names out in the order of their hashes, and a position in it is
// a hash, so several threads can read it at once, each through a descriptor
// of its own, a stretch of the hashes at a time.

// Every name of the open directory `fd`, whose state `self` gives, in the
// directory's order: in stretches when that pays, else in one read. 0 or an
// errno value.
int ReadWholeDirectory(int fd, const struct stat& self, std::vector<NameBatch>& batches);

// Where the stretches of a big hash-indexed directory on ext4 begin when
// there are processors to spare: none for any other directory.
std::vector<std::int64_t> StretchStarts(int fd, const struct stat& self);

// Every name of the open directory `fd`, read in the stretches that begin at
// `starts` (the first at 0) by up to `threads` threads. Where two stretches
// do not meet exactly, the directory is read again in one. 0 or an errno value.
int ReadAllNamesInStretches(int fd, const std::vector<std::int64_t>& starts, unsigned threads,
                            std::vector<NameBatch>& batches);
