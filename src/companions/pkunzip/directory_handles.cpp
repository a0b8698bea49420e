#include "companions/pkunzip/directory_handles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace pkunzip {

namespace {

// Entries come directory by directory; a few open ones serve nearly all.
constexpr std::size_t KeptOpen = 16;
// Directories on the way are kept open while their paths are this short.
constexpr std::size_t KeptWay = 256;

int OpenDirectoryAt(int parent, const char* name) {
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace

mode_t WhileExtracting(mode_t mode) { return (mode | 0700) & 0775; }

DirectoryHandles::DirectoryHandles(int rootFd, mode_t mode)
    : root_(rootFd), mode_(WhileExtracting(mode)) {}

DirectoryHandles::~DirectoryHandles() { Forget(); }

void DirectoryHandles::Forget() {
    for (auto& [path, fd] : open_) ::close(fd);
    open_.clear();
}

// From the parent when it is open, else from the target down, one
// component at a time: a deep path costs its own length, not that of every
// directory on its way. The short ones on the way are kept open too.
int DirectoryHandles::Open(const std::string& path, bool make) {
    if (path.empty()) return root_;
    if (auto found = open_.find(path); found != open_.end()) return found->second;
    std::size_t slash = path.rfind('/');
    std::size_t from = 0;
    int parent = root_;
    if (slash != std::string::npos) {
        if (auto found = open_.find(path.substr(0, slash)); found != open_.end()) {
            parent = found->second;
            from = slash + 1;
        }
    }
    std::vector<std::pair<std::string, int>> kept;
    int fd = OpenDown(parent, path, from, make, kept);
    if (open_.size() + kept.size() + 1 > KeptOpen) Forget();
    for (auto& [way, wayFd] : kept) {
        if (!open_.emplace(std::move(way), wayFd).second) ::close(wayFd);
    }
    if (fd >= 0) open_.emplace(path, fd);
    return fd;
}

int DirectoryHandles::OpenDown(int parent, const std::string& path, std::size_t from, bool make,
                               std::vector<std::pair<std::string, int>>& kept) {
    int fd = parent;
    bool ownFd = false;
    while (fd >= 0 && from <= path.size()) {
        std::size_t end = std::min(path.find('/', from), path.size());
        int below = OpenBelow(fd, path.substr(from, end - from), make);
        int error = errno;
        if (ownFd && kept.size() < KeptOpen / 2 && from - 1 <= KeptWay)
            kept.emplace_back(path.substr(0, from - 1), fd);
        else if (ownFd) ::close(fd);
        errno = error;
        fd = below;
        ownFd = true;
        from = end + 1;
    }
    return fd;
}

std::string DirectoryHandles::Finish(const DirectoryFinish& finish) {
    int fd = Open(finish.Path, false);
    if (fd < 0 || ::fchmod(fd, finish.Mode) != 0 || (finish.Timed && ::futimens(fd, finish.Times) != 0))
        return std::strerror(errno);
    return "";
}

int DirectoryHandles::OpenBelow(int parent, const std::string& name, bool make) {
    int fd = OpenDirectoryAt(parent, name.c_str());
    if (fd < 0 && errno == ENOENT && make) {
        if (::mkdirat(parent, name.c_str(), mode_) != 0 && errno != EEXIST) return -1;
        fd = OpenDirectoryAt(parent, name.c_str());
    }
    if (fd < 0 && (errno == ENOTDIR || errno == ELOOP)) {
        struct stat info {};
        bool link = ::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                    S_ISLNK(info.st_mode);
        errno = link ? ELOOP : ENOTDIR;
    }
    return fd;
}

}  // namespace pkunzip
