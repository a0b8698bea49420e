/*
 * Holds one directory's batches of names under a mutex between Keep and Take, with the directory's
 * device, inode and two times as the proof that they still match.
 */
#include "platform/kept_names.h"

#include <utility>

#include "platform/directory_stretches.h"

namespace {
bool Same(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}
}  // namespace

void KeptNames::Keep(const struct stat& before, std::vector<NameBatch> batches) {
    std::lock_guard<std::mutex> lock(mutex_);
    device_ = before.st_dev;
    inode_ = before.st_ino;
    changed_ = before.st_ctim;
    modified_ = before.st_mtim;
    batches_ = std::move(batches);
}

std::vector<NameBatch> KeptNames::Take(const struct stat& now) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<NameBatch> taken = std::move(batches_);
    batches_.clear();
    // An inode number is unique only within its file system, so the device has to match as well.
    bool same = now.st_dev == device_ && now.st_ino == inode_ && Same(now.st_ctim, changed_) &&
                Same(now.st_mtim, modified_);
    if (!same) taken.clear();
    return taken;
}

int KeptNames::ReadAll(int fd, const struct stat& self, std::vector<NameBatch>& batches) {
    batches = Take(self);
    // An empty list stands for a mismatch, nothing kept, or a kept list without names; all three
    // go to the kernel.
    return batches.empty() ? ReadWholeDirectory(fd, self, batches) : 0;
}
