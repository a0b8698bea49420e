/*
 * Takes the state of the archive's path on the host: a symbolic link in its last component is
 * resolved first, then stat fills in the rest.
 */
#include "companions/pkzip/archive_file.h"

#include <climits>
#include <cstdlib>
#include <memory>

namespace {
// Writing through a link replaces the file it names, not the link.
std::string LinkTarget(const std::string& hostPath) {
    // realpath fails for a link that leads nowhere, and then the link's own path is kept.
    std::unique_ptr<char, void (*)(void*)> real(::realpath(hostPath.c_str(), nullptr), std::free);
    return real ? std::string(real.get()) : hostPath;
}
}  // namespace

ArchiveFile ArchiveFileAt(const std::string& hostPath) {
    ArchiveFile archive;
    archive.HostPath = hostPath;
    struct stat info {};
    if (::lstat(hostPath.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
        archive.HostPath = LinkTarget(hostPath);
    // Nothing there leaves Exists false, so IsSameFile matches no file.
    if (::stat(archive.HostPath.c_str(), &info) != 0) return archive;
    archive.Exists = true;
    archive.IsDirectory = S_ISDIR(info.st_mode);
    archive.ReadOnly = (info.st_mode & S_IWUSR) == 0;
    archive.Size = info.st_size;
    archive.Device = info.st_dev;
    archive.Inode = info.st_ino;
    return archive;
}
