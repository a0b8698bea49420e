#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <functional>
#include <optional>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/drive_map.h"
#include "platform/file_system.h"

namespace {
constexpr std::uint32_t DosArchiveBit = 0x20;
constexpr std::uint32_t DosInfoHasAttributes = 0x01;

std::uint32_t LittleEndian(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

// The archive bit of a user.DOSATTRIB value: text "0x20" (older writers, and
// the text that leads the binary form), or the binary form behind an empty
// text: version (16 bits), version again (32), then for version 1 the
// attributes, for later versions the valid-fields flags and the attributes.
// Unreadable values count as "archive set".
bool ArchiveBitClear(const unsigned char* value, std::size_t size) {
    std::size_t textEnd = 0;
    while (textEnd < size && value[textEnd] != 0) ++textEnd;
    std::string text(reinterpret_cast<const char*>(value), textEnd);
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        char* end = nullptr;
        unsigned long bits = std::strtoul(text.c_str() + 2, &end, 16);
        return end != text.c_str() + 2 && *end == '\0' && (bits & DosArchiveBit) == 0;
    }
    if (!text.empty() || size < 12) return false;
    std::uint32_t version = LittleEndian(value + 2, 2);
    if (version == 1) return (LittleEndian(value + 8, 4) & DosArchiveBit) == 0;
    if (size < 16 || (LittleEndian(value + 8, 4) & DosInfoHasAttributes) == 0) return false;
    return (LittleEndian(value + 12, 4) & DosArchiveBit) == 0;
}

// Reading the attribute doubles the cost of a listing, and only directories
// that a Samba server writes to hold it, where nearly every file has one. So
// a listing stops asking after this many files in a row without one, and at
// once on a file system that keeps no user attributes. A file asked about no
// more keeps the archive bit, the default.
constexpr int MissesBeforeGivingUp = 64;

class DosAttributes {
public:
    explicit DosAttributes(std::string dir) : dir_(std::move(dir)) {}
    bool ArchiveClear(std::string_view name) {
        if (misses_ >= MissesBeforeGivingUp) return false;
        unsigned char value[256];
        std::string path = HostPath::Join(dir_, name);
        ssize_t size = ::getxattr(path.c_str(), "user.DOSATTRIB", value, sizeof value);
        if (size < 0) {
            misses_ = errno == ENOTSUP ? MissesBeforeGivingUp : misses_ + 1;
            return false;
        }
        misses_ = 0;
        return ArchiveBitClear(value, static_cast<std::size_t>(size));
    }

private:
    std::string dir_;
    int misses_ = 0;
};

void FillTime(std::time_t when, FileDetails& details) {
    std::tm local {};
    if (::localtime_r(&when, &local) == nullptr) return;
    details.Year = local.tm_year + 1900;
    details.Month = local.tm_mon + 1;
    details.Day = local.tm_mday;
    details.Hour = local.tm_hour;
    details.Minute = local.tm_min;
    details.Second = std::min(local.tm_sec, 59) & ~1;  // a leap second too
}

FileDetails DetailsOf(const struct stat& info, std::string_view name, bool archiveClear) {
    FileDetails details;
    FillTime(info.st_mtime, details);
    bool directory = S_ISDIR(info.st_mode);
    details.Size = directory ? 0 : static_cast<std::uint64_t>(info.st_size);
    std::uint8_t bits = archiveClear ? 0 : Attribute::Archive;
    if ((info.st_mode & S_IWUSR) == 0) bits |= Attribute::ReadOnly;
    if (!name.empty() && name[0] == '.') bits |= Attribute::Hidden;
    if (!S_ISREG(info.st_mode) && !directory) bits |= Attribute::System;
    details.Attributes = bits;
    return details;
}

// A link that leads nowhere: a system file of no size, dated by the link.
FileDetails DanglingDetails(const struct stat& link, std::string_view name) {
    FileDetails details = DetailsOf(link, name, false);
    details.Size = 0;
    details.Attributes = static_cast<std::uint8_t>((details.Attributes & ~Attribute::ReadOnly) |
                                                   Attribute::System);
    return details;
}

// One directory entry from one stat that follows links; a second look, at the
// link itself, only where the first fails or the directory does not tell links.
std::optional<DirectoryEntry> ReadEntry(int dirFd, const dirent& entry, DosAttributes& dos) {
    DirectoryEntry out;
    out.RealName = entry.d_name;
    out.DisplayName = DisplayName(out.RealName);
    out.IsLink = entry.d_type == DT_LNK;
    struct stat info {};
    if (::fstatat(dirFd, entry.d_name, &info, 0) != 0) {
        if (::fstatat(dirFd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
        out.IsLink = S_ISLNK(info.st_mode);
        out.IsDirectory = S_ISDIR(info.st_mode);
        out.Details = out.IsLink ? DanglingDetails(info, out.RealName)
                                 : DetailsOf(info, out.RealName, false);
        return out;
    }
    if (entry.d_type == DT_UNKNOWN) {
        struct stat link {};
        out.IsLink = ::fstatat(dirFd, entry.d_name, &link, AT_SYMLINK_NOFOLLOW) == 0 &&
                     S_ISLNK(link.st_mode);
    }
    out.IsDirectory = S_ISDIR(info.st_mode);
    bool archiveClear = S_ISREG(info.st_mode) && dos.ArchiveClear(out.RealName);
    out.Details = DetailsOf(info, out.RealName, archiveClear);
    return out;
}
}  // namespace

namespace {

struct NameFound {
    std::string Name;
    unsigned char Type;
};

int ReadNames(DIR* dir, std::vector<NameFound>& names) {
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) return errno;
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        names.push_back({std::string(name), entry->d_type});
    }
}

// Looks up names [begin, end) into their slots; a file removed since the
// directory was read leaves its slot empty.
void ReadEntries(int dirFd, const std::string& hostDir, const std::vector<NameFound>& names,
                 std::size_t begin, std::size_t end,
                 std::vector<std::optional<DirectoryEntry>>& slots) {
    DosAttributes dos(hostDir);
    dirent entry {};
    for (std::size_t i = begin; i < end; ++i) {
        std::size_t length = std::min(names[i].Name.size(), sizeof entry.d_name - 1);
        std::memcpy(entry.d_name, names[i].Name.data(), length);
        entry.d_name[length] = '\0';
        entry.d_type = names[i].Type;
        slots[i] = ReadEntry(dirFd, entry, dos);
    }
}

// The kernel's lookups dominate a large listing and run in parallel well, so
// big directories are looked up by a few threads, each on its own share.
constexpr std::size_t NamesPerThread = 4096;
constexpr unsigned MaxThreads = 8;

void ReadAllEntries(int dirFd, const std::string& hostDir, const std::vector<NameFound>& names,
                    std::vector<std::optional<DirectoryEntry>>& slots) {
    unsigned wanted = static_cast<unsigned>(names.size() / NamesPerThread);
    unsigned threads = std::clamp(std::min(wanted, std::thread::hardware_concurrency()), 1u,
                                  MaxThreads);
    std::size_t share = (names.size() + threads - 1) / threads;
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < threads; ++t) {
        std::size_t begin = std::min(names.size(), t * share);
        std::size_t end = std::min(names.size(), begin + share);
        workers.emplace_back(ReadEntries, dirFd, std::cref(hostDir), std::cref(names), begin, end,
                             std::ref(slots));
    }
    ReadEntries(dirFd, hostDir, names, 0, std::min(names.size(), share), slots);
    for (auto& worker : workers) worker.join();
}

}  // namespace

int FileSystem::ListDirectory(const std::string& hostDir, std::vector<DirectoryEntry>& entries) const {
    entries.clear();
    int fd = ::open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        int error = errno;
        ::close(fd);
        return error;
    }
    std::vector<NameFound> names;
    int error = ReadNames(dir, names);
    std::vector<std::optional<DirectoryEntry>> slots(names.size());
    ReadAllEntries(fd, hostDir, names, slots);
    ::closedir(dir);
    entries.reserve(slots.size());
    for (auto& slot : slots)
        if (slot) entries.push_back(std::move(*slot));
    return error;
}

int FileSystem::Details(const std::string& hostPath, FileDetails& details) const {
    std::string name = HostPath::LastName(HostPath::Trimmed(hostPath));
    struct stat info {};
    if (::stat(hostPath.c_str(), &info) != 0) {
        int error = errno;
        if (::lstat(hostPath.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return error;
        details = DanglingDetails(info, name);
        return 0;
    }
    DosAttributes dos(HostPath::Parent(hostPath));
    details = DetailsOf(info, name, S_ISREG(info.st_mode) && dos.ArchiveClear(name));
    return 0;
}

std::uint64_t FileSystem::FreeBytes(char drive) const {
    const Drive* found = FindDrive(drive);
    struct statvfs info {};
    if (found == nullptr || ::statvfs(found->Root.HostRoot.c_str(), &info) != 0) return 0;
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
    struct stat first {}, second {};
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
