#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/drive_map.h"
#include "platform/file_descriptor.h"
#include "platform/file_system.h"
#include "platform/write_all.h"

namespace {
constexpr mode_t NewFileMode = 0644;  // less the umask, as the kernel applies it
constexpr int TempNameTries = 100;

// Nothing there, or a regular file its owner may write. The name itself is
// looked at, not what a link leads to: the new file would take the link's
// place, and writing through it would reach a file elsewhere.
int CheckTarget(const std::string& hostPath, std::optional<struct stat>& old) {
    if (hostPath.empty()) return ENOENT;
    struct stat info {};
    if (::lstat(hostPath.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
    if (S_ISLNK(info.st_mode)) return ELOOP;
    if (S_ISDIR(info.st_mode)) return EISDIR;
    if (!S_ISREG(info.st_mode)) return EPERM;
    // Read-only is honoured for root too, as on a DOS disk.
    if ((info.st_mode & S_IWUSR) == 0) return EACCES;
    old = info;
    return 0;
}

// Beside the target, so the last step is a rename within one file system.
// The leading dot keeps it out of sight in listings while it exists.
int CreateTemporary(const std::string& hostPath, Descriptor& out, std::string& temp) {
    std::string dir = HostPath::Parent(hostPath);
    for (int attempt = 0; attempt < TempNameTries; ++attempt) {
        std::string name = ".trov-save-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        std::string candidate = HostPath::Join(dir, name);
        int fd = ::open(candidate.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, NewFileMode);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return errno;
        out.Take(fd);
        temp = candidate;
        return 0;
    }
    return EEXIST;
}

// The new file stands in for the old one: same mode, and the same owner
// where this user may give it away.
int TakeOver(int fd, const struct stat& old) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) return errno;
    bool sameOwner = made.st_uid == old.st_uid && made.st_gid == old.st_gid;
    if (!sameOwner && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Then at least the group, where the user belongs to it; else the
        // file is the user's own, still theirs to write.
        int ignored = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        static_cast<void>(ignored);
    }
    return ::fchmod(fd, old.st_mode & 0777) == 0 ? 0 : errno;
}

// Whatever the old mode or the umask allowed: the owner reads and writes,
// nobody else writes.
int OwnerWritesOnly(int fd) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) return errno;
    mode_t mode = ((made.st_mode & 0777) | S_IRUSR | S_IWUSR) & ~(S_IWGRP | S_IWOTH);
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

int WriteDurably(int fd, std::string_view content) {
    if (int error = WriteAll(fd, content)) return error;
    return ::fsync(fd) == 0 ? 0 : errno;
}

}  // namespace

int FileSystem::ReplaceFile(const std::string& hostPath, std::string_view content,
                            WriteAccess access) const {
    std::optional<struct stat> old;
    if (int error = CheckTarget(hostPath, old)) return error;
    Descriptor out;
    std::string temp;
    if (int error = CreateTemporary(hostPath, out, temp)) return error;
    int error = old ? TakeOver(out.Get(), *old) : 0;
    if (error == 0 && access == WriteAccess::OwnerOnly) error = OwnerWritesOnly(out.Get());
    if (error == 0) error = WriteDurably(out.Get(), content);
    int closeError = out.Close();
    if (error == 0) error = closeError;
    if (error == 0 && ::rename(temp.c_str(), hostPath.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return error;
    }
    // The rename is only durable once the directory is; a directory that cannot
    // be opened leaves the file replaced all the same.
    error = SyncDirectory(HostPath::Parent(hostPath));
    return error == EACCES ? 0 : error;
}
