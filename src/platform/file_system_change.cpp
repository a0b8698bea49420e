#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/drive_map.h"
#include "platform/file_system.h"

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace {
int RenameNoReplace(const char* from, const char* to) {
    long result = ::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
    return result == 0 ? 0 : errno;
}

// For file systems without the no-replace rename: a hard link cannot replace
// a name either; where even links are missing, look first and then rename.
int RenameByLink(const char* from, const char* to) {
    if (::link(from, to) == 0) {
        if (::unlink(from) == 0) return 0;
        int error = errno;
        ::unlink(to);
        return error;
    }
    if (errno == EEXIST || errno == ENOENT || errno == EACCES || errno == EROFS) return errno;
    struct stat info {};
    if (::lstat(to, &info) == 0) return EEXIST;
    return ::rename(from, to) == 0 ? 0 : errno;
}
}  // namespace

// A file whose owner may not write it stays, for root too, as on a DOS disk;
// a link is removed itself, and a link that leads nowhere can always go.
int FileSystem::DeleteFile(const std::string& hostPath) const {
    struct stat info {};
    if (::stat(hostPath.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return EISDIR;
        if ((info.st_mode & S_IWUSR) == 0) return EACCES;
    } else if (::lstat(hostPath.c_str(), &info) != 0) {
        return errno;
    }
    return ::unlinkat(AT_FDCWD, hostPath.c_str(), 0) == 0 ? 0 : errno;
}

// Renaming changes no data, so a read-only file may be renamed, as on DOS;
// a rename from one drive to another fails as it would between two disks.
int FileSystem::RenameFile(const std::string& from, const std::string& to) const {
    const Drive* source = DriveOfHost(HostPath::Trimmed(from));
    const Drive* target = DriveOfHost(HostPath::Trimmed(to));
    if (source != nullptr && target != nullptr && source != target) return EXDEV;
    int error = RenameNoReplace(from.c_str(), to.c_str());
    if (error == EINVAL || error == ENOSYS) {
        struct stat info {};
        if (::lstat(from.c_str(), &info) != 0) return errno;
        error = RenameByLink(from.c_str(), to.c_str());
    }
    return error;
}
