#pragma once
#include <cstdint>
#include <optional>
#include <sys/stat.h>
#include <vector>

#include "platform/directory_batches.h"

// Every name of a big directory is read at start-up before anything else can
// run, on one processor while any other waits. A hash-indexed directory
// hands its names out in the order of their hashes, and a position in it is
// a hash, so two threads can read it at once from two descriptors: one up to
// the middle of the hashes, the other from there.

// Every name of the open directory `fd`, whose state `self` gives, in the
// directory's order: in halves when that pays, else in one read. 0 or an
// errno value.
int ReadWholeDirectory(int fd, const struct stat& self, std::vector<NameBatch>& batches);

// Where a big hash-indexed directory on ext4, with processors to spare, is
// parted into halves: none for any other directory.
std::optional<std::int64_t> HalvingPoint(int fd, const struct stat& self);

// Every name of the open directory `fd`, read from the start to `middle` on
// this thread and from `middle` on by another. Where the two reads do not
// meet exactly, the directory is read again in one. 0 or an errno value.
int ReadAllNamesInHalves(int fd, std::int64_t middle, std::vector<NameBatch>& batches);
