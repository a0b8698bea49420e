/*
 * Answers questions about single host paths: details, free space, existence, kind and sameness.
 * Most follow links through stat; lstat comes in where the link itself matters.
 */
#include <cerrno>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include "platform/drive_map.h"
#include "platform/file_details.h"
#include "platform/file_system.h"

int FileSystem::Details(const std::string& hostPath, FileDetails& details) const {
    std::string name = HostPath::LastName(HostPath::Trimmed(hostPath));
    struct stat info {};
    LocalTimes times;
    if (::stat(hostPath.c_str(), &info) != 0) {
        // Kept because lstat overwrites errno; unless the path is a dangling link, the caller gets
        // the error of the first call.
        int error = errno;
        if (::lstat(hostPath.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return error;
        details = DanglingDetails(info, name, times);
        return 0;
    }
    // The && keeps ArchiveClear from being asked about anything but a regular file.
    details = DetailsOf(info, name, S_ISREG(info.st_mode) && ArchiveClear(hostPath), times);
    return 0;
}

std::uint64_t FileSystem::FreeBytes(char drive) const {
    const Drive* found = FindDrive(drive);
    struct statvfs info {};
    if (found == nullptr || ::statvfs(found->Root.HostRoot.c_str(), &info) != 0) return 0;
    // Blocks open to ordinary users times the fragment size, widened first: 1000 blocks of 4096
    // give 4096000 bytes.
    return static_cast<std::uint64_t>(info.f_bavail) * static_cast<std::uint64_t>(info.f_frsize);
}

// Any entry counts, a link that leads nowhere too: its name is taken.
bool FileSystem::Exists(const std::string& hostPath) const {
    struct stat info {};
    return ::lstat(hostPath.c_str(), &info) == 0;
}

bool FileSystem::IsDirectory(const std::string& hostPath) const {
    struct stat info {};
    return ::stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileSystem::SameFile(const std::string& a, const std::string& b) const {
    struct stat first {
    }, second{};
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
    // Inode numbers are unique only within one device, so both must match.
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
