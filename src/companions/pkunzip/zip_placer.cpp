#include "companions/pkunzip/zip_placer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/write_all.h"

namespace pkunzip {

namespace {

constexpr char NameLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// Made, never opened: neither a file already there nor a link is followed.
constexpr int NewFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
// Files up to this size, written in a block or two, may be made under their
// own names; a larger one would be seen there half written for longer.
constexpr std::uint64_t InPlaceMost = ZipEntryData::BlockSize;

// Why a directory on the way could not be had, as libarchive says it.
std::string WayError(int error) {
    if (error == ELOOP) return "refused, its path runs through a symbolic link";
    return std::strerror(error);
}

std::string WriteBlock(int fd, std::string_view block) {
    int error = WriteAll(fd, block);
    return error == 0 ? "" : std::string("Write failed: ") + std::strerror(error);
}

}  // namespace

ZipPlacer::ZipPlacer(const ZipTarget& target, PendingFiles& pending)
    : target_(target), pending_(pending), slot_(pending.NewWriter()),
      handles_(target.Root, 0777 & ~target.Umask), data_(target.Archive, *target.Lock),
      random_(std::random_device{}()) {}

int ZipPlacer::Parent(const std::string& path, std::string& leaf, bool make) {
    std::size_t slash = path.rfind('/');
    leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    return handles_.Open(slash == std::string::npos ? "" : path.substr(0, slash), make);
}

// The central directory keeps no time of last access; the entry's last
// change stands for it.
void ZipPlacer::Stamp(struct timespec times[2]) const {
    times[1] = {item_->Facts.Modified.value_or(0), 0};
    times[0] = times[1];
}

// A place free when the extraction began is no other entry's either: that
// is what lets entries go in any order.
bool ZipPlacer::IsFresh(const std::string& path) const {
    return item_->FreshPlace && path == item_->Place;
}

void ZipPlacer::Placed(const std::string& path) {
    if (!IsFresh(path)) placed_.insert(path);
}

std::optional<struct stat> ZipPlacer::Existing(const std::string& path) {
    seenFree_.clear();
    if (IsFresh(path)) {
        seenFree_ = path;
        return std::nullopt;
    }
    std::string leaf;
    int dir = Parent(path, leaf, false);
    struct stat info {};
    int status = dir < 0 ? ::lstat(path.c_str(), &info)
                         : ::fstatat(dir, leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW);
    if (status != 0) {
        if (errno == ENOENT) seenFree_ = path;
        return std::nullopt;
    }
    return info;
}

std::string ZipPlacer::Remove(const std::string& path) {
    std::string leaf;
    int dir = Parent(path, leaf, false);
    if (dir < 0 || ::unlinkat(dir, leaf.c_str(), 0) != 0) return std::strerror(errno);
    return "";
}

std::string ZipPlacer::MakeDirectory(const std::string& path) {
    std::string leaf;
    int dir = Parent(path, leaf, true);
    if (dir < 0) return WayError(errno);
    mode_t mode = item_->Permissions & 0777 & ~target_.Umask;
    bool made = ::mkdirat(dir, leaf.c_str(), WhileExtracting(mode)) == 0;
    // A directory that was there before keeps its mode and times; one made
    // on the way to entries before it gets its own all the same.
    struct stat info {};
    if (!made && (errno != EEXIST || ::fstatat(dir, leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
                  !S_ISDIR(info.st_mode)))
        return std::strerror(errno);
    Placed(path);
    if (made || item_->NewDirectory) {
        DirectoryFinish finish{path, mode, true, {}};
        Stamp(finish.Times);
        finishes_.push_back(finish);
    }
    return "";
}

std::string ZipPlacer::MakeSymbolicLink(const std::string& path, const std::string& target) {
    std::string leaf;
    int dir = Parent(path, leaf, true);
    if (dir < 0) return WayError(errno);
    if (::symlinkat(target.c_str(), dir, leaf.c_str()) != 0) return std::strerror(errno);
    Placed(path);
    struct timespec times[2];
    Stamp(times);
    ::utimensat(dir, leaf.c_str(), times, AT_SYMLINK_NOFOLLOW);
    return "";
}

std::string ZipPlacer::MakeHardLink(const std::string& path, const std::string& joined) {
    std::string leaf, joinedLeaf;
    int found = Parent(joined, joinedLeaf, false);
    // Its own copy: making the other way may close the kept one.
    int from = found < 0 ? -1 : ::fcntl(found, F_DUPFD_CLOEXEC, 0);
    if (from < 0) return WayError(errno);
    int dir = Parent(path, leaf, true);
    std::string error = dir < 0 ? WayError(errno) : "";
    if (dir >= 0 && ::linkat(from, joinedLeaf.c_str(), dir, leaf.c_str(), 0) != 0)
        error = std::strerror(errno);
    ::close(from);
    return error;
}

int ZipPlacer::CreateTemporary(int dir, const std::string& folder, std::string& name) {
    std::uniform_int_distribution<std::size_t> pick(0, sizeof NameLetters - 2);
    mode_t mode = item_->Permissions & 0777 & ~target_.Umask;
    for (;;) {
        name = ".PKUNZIP-";
        for (int i = 0; i < 8; ++i) name += NameLetters[pick(random_)];
        int fd = -1;
        int error = 0;
        pending_.Begin(slot_, folder + name, [&] {
            fd = ::openat(dir, name.c_str(), NewFileFlags, mode);
            error = errno;
            return fd >= 0;
        });
        if (fd >= 0 || error != EEXIST) {
            errno = error;
            return fd;
        }
    }
}

// A small file whose place was free is made there: its one block goes in at
// once, and a rename for each of many small files costs more than their
// data. O_EXCL leaves whatever came since to the temporary name's way.
int ZipPlacer::CreateInPlace(int dir, const std::string& path, const std::string& leaf) {
    mode_t mode = item_->Permissions & 0777 & ~target_.Umask;
    int fd = -1;
    int error = 0;
    pending_.Begin(slot_, path, [&] {
        fd = ::openat(dir, leaf.c_str(), NewFileFlags, mode);
        error = errno;
        return fd >= 0;
    });
    errno = error;
    return fd;
}

std::string ZipPlacer::WriteFile(const std::string& path) {
    std::string leaf;
    int dir = Parent(path, leaf, true);
    if (dir < 0) return WayError(errno);
    bool inPlace = seenFree_ == path && item_->Length <= InPlaceMost;
    int fd = inPlace ? CreateInPlace(dir, path, leaf) : -1;
    if (fd < 0 && (!inPlace || errno == EEXIST)) {
        inPlace = false;
        fd = CreateTemporary(dir, path.substr(0, path.size() - leaf.size()), temporary_);
    }
    if (fd < 0) {
        std::string error = std::strerror(errno);
        pending_.End(slot_);
        return error;
    }
    const std::string& written = inPlace ? leaf : temporary_;
    std::string error = data_.Read(*item_,
                                   [fd](std::string_view block) { return WriteBlock(fd, block); });
    struct timespec times[2];
    Stamp(times);
    if (error.empty() && ::futimens(fd, times) != 0)
        error = std::string("Can't restore time: ") + std::strerror(errno);
    if (::close(fd) != 0 && error.empty()) error = std::string("Write failed: ") + std::strerror(errno);
    if (error.empty() && !inPlace && ::renameat(dir, temporary_.c_str(), dir, leaf.c_str()) != 0)
        error = std::strerror(errno);
    if (!error.empty()) ::unlinkat(dir, written.c_str(), 0);
    else Placed(path);
    pending_.End(slot_);
    return error;
}

}  // namespace pkunzip
