#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_system.h"

// The content that will be read is the file a link leads to, so that file's
// owner and mode decide; a link's own are fixed when it is made and tell
// nothing about who may change what it points to.
int FileSystem::Ownership(const std::string& hostPath, FileOwnership& ownership) const {
    ownership = {};
    struct stat info {};
    if (::stat(hostPath.c_str(), &info) != 0) return errno;
    ownership.OwnedByUser = info.st_uid == ::geteuid();
    ownership.OwnedByRoot = info.st_uid == 0;
    ownership.GroupMayWrite = (info.st_mode & S_IWGRP) != 0;
    ownership.OthersMayWrite = (info.st_mode & S_IWOTH) != 0;
    return 0;
}
