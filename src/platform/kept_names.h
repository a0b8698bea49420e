#pragma once
#include <ctime>
#include <mutex>
#include <sys/stat.h>
#include <vector>

#include "platform/directory_batches.h"

// The names of one directory, read while the tree was scanned, kept for the
// file list that reads the same directory a moment later: a big directory
// is then read from the kernel once at start-up, not twice. They are handed
// out once, and only while the directory still is the one they were read
// from, unchanged: every name made, removed or renamed in it moves its time
// of last change.
class KeptNames {
public:
    // `before` is the directory as it was before its first name was read.
    void Keep(const struct stat& before, std::vector<NameBatch> batches);
    // The kept names when `now` is the same directory, unchanged; else none.
    // Either way nothing is kept afterwards.
    std::vector<NameBatch> Take(const struct stat& now);

    // Every name of the open directory `fd`, whose state before the read
    // `self` gives: the kept ones when they are still good, else from the
    // kernel. Nothing is kept afterwards. 0 or an errno value.
    int ReadAll(int fd, const struct stat& self, std::vector<NameBatch>& batches);

private:
    std::mutex mutex_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    timespec changed_{}, modified_{};
    std::vector<NameBatch> batches_;
};
