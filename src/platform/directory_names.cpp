#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include "platform/drive_map.h"
#include "platform/file_system.h"
#include "platform/pseudo_file_system.h"

namespace {
// The directory being listed, and what its children share with it.
struct Parent {
    int Fd;
    const std::string& Path;
    dev_t Device;
    bool System;
};

// Only a mount point leaves its parent's file system, and it has a device
// of its own; every other directory is of its parent's kind.
bool IsSystemDirectory(const Parent& parent, const std::string& name, dev_t device) {
    if (device == parent.Device) return parent.System;
    struct statfs info {};
    return ::statfs(HostPath::Join(parent.Path, name).c_str(), &info) == 0 &&
           IsPseudoFileSystem(info.f_type, device);
}

// Files are passed over on their type from the directory alone. Each
// directory is looked at once, for its device; a link once more, for what it
// leads to. No look mounts anything on the way.
std::optional<SubdirectoryEntry> ReadSubdirectory(const Parent& parent, const dirent& entry) {
    std::string name = entry.d_name;
    if (name == "." || name == "..") return std::nullopt;
    if (entry.d_type != DT_DIR && entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return std::nullopt;
    struct stat info {};
    if (::fstatat(parent.Fd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) != 0)
        return std::nullopt;
    SubdirectoryEntry out{name};
    if (S_ISLNK(info.st_mode)) {
        if (::fstatat(parent.Fd, entry.d_name, &info, AT_NO_AUTOMOUNT) != 0) return std::nullopt;
        out.IsLink = true;
    }
    if (!S_ISDIR(info.st_mode)) return std::nullopt;
    out.IsSystem = IsSystemDirectory(parent, name, info.st_dev);
    return out;
}

int ReadSubdirectories(DIR* dir, const Parent& parent, std::vector<SubdirectoryEntry>& out) {
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) return errno;
        if (auto found = ReadSubdirectory(parent, *entry)) out.push_back(std::move(*found));
    }
}
}  // namespace

int FileSystem::ListSubdirectories(const std::string& hostDir,
                                   std::vector<SubdirectoryEntry>& subdirectories) const {
    subdirectories.clear();
    int fd = ::open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat self {};
    struct statfs kind {};
    if (::fstat(fd, &self) != 0 || ::fstatfs(fd, &kind) != 0) {
        int error = errno;
        ::close(fd);
        return error;
    }
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        int error = errno;
        ::close(fd);
        return error;
    }
    Parent parent{fd, hostDir, self.st_dev, IsPseudoFileSystem(kind.f_type, self.st_dev)};
    int error = ReadSubdirectories(dir, parent, subdirectories);
    ::closedir(dir);
    return error;
}
