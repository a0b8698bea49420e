#include <cerrno>
#include <dirent.h>
#include <utility>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include "platform/directory_batches.h"
#include "platform/drive_map.h"
#include "platform/file_descriptor.h"
#include "platform/file_system.h"
#include "platform/kept_names.h"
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
std::optional<SubdirectoryEntry> ReadSubdirectory(const Parent& parent, const BatchName& entry) {
    if (entry.Type != DT_DIR && entry.Type != DT_LNK && entry.Type != DT_UNKNOWN) return std::nullopt;
    struct stat info {};
    if (::fstatat(parent.Fd, entry.Name, &info, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) != 0)
        return std::nullopt;
    SubdirectoryEntry out{entry.Name};
    if (S_ISLNK(info.st_mode)) {
        if (::fstatat(parent.Fd, entry.Name, &info, AT_NO_AUTOMOUNT) != 0) return std::nullopt;
        out.IsLink = true;
    }
    if (!S_ISDIR(info.st_mode)) return std::nullopt;
    out.IsSystem = IsSystemDirectory(parent, out.RealName, info.st_dev);
    return out;
}

// Reads the directory a batch at a time, looking at each as it comes.
int ReadSubdirectories(const Parent& parent, std::vector<SubdirectoryEntry>& out) {
    std::size_t next = 0;
    for (bool end = false; !end;) {
        NameBatch batch;
        if (int error = ReadNameBatch(parent.Fd, next, batch, end); error != 0) return error;
        next += batch.Names.size();
        for (const BatchName& name : batch.Names)
            if (auto found = ReadSubdirectory(parent, name)) out.push_back(std::move(*found));
    }
    return 0;
}

void TakeSubdirectories(const Parent& parent, const std::vector<NameBatch>& batches,
                        std::vector<SubdirectoryEntry>& out) {
    for (const NameBatch& batch : batches)
        for (const BatchName& name : batch.Names)
            if (auto found = ReadSubdirectory(parent, name)) out.push_back(std::move(*found));
}
}  // namespace

// The current directory is read again for the file list at once, so its
// names are kept for that.
int FileSystem::ListSubdirectories(const std::string& hostDir,
                                   std::vector<SubdirectoryEntry>& subdirectories) const {
    subdirectories.clear();
    Descriptor fd;
    fd.Take(::open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) return errno;
    struct stat self {};
    struct statfs kind {};
    if (::fstat(fd.Get(), &self) != 0 || ::fstatfs(fd.Get(), &kind) != 0) return errno;
    Parent parent{fd.Get(), hostDir, self.st_dev, IsPseudoFileSystem(kind.f_type, self.st_dev)};
    if (hostDir != HostCurrentDirectory()) return ReadSubdirectories(parent, subdirectories);
    std::vector<NameBatch> batches;
    int error = kept_->ReadAll(fd.Get(), self, batches);
    TakeSubdirectories(parent, batches, subdirectories);
    if (error == 0) kept_->Keep(self, std::move(batches));
    return error;
}
