#include "platform/directory_halves.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <optional>
#include <sys/ioctl.h>
#include <sys/statfs.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

#include "platform/file_descriptor.h"
#include "platform/processors.h"

namespace {
// Below this a directory reads in well under a millisecond, less than a
// thread costs to start.
constexpr off_t HalvingSize = 256 * 1024;

// Positions in a hash-indexed ext4 directory, as a 64-bit reader sees them,
// are the name's hash shifted right by one into the top half, the second
// hash below: so the middle of the first hash's range is here.
constexpr std::int64_t Ext4MiddleHash = std::int64_t{0x40000000} << 32;
}  // namespace

std::optional<std::int64_t> HalvingPoint(int fd, const struct stat& self) {
    if (sizeof(long) != 8 || self.st_size < HalvingSize || UsableProcessors() < 2) return std::nullopt;
    struct statfs kind {};
    int flags = 0;
    if (::fstatfs(fd, &kind) != 0 || kind.f_type != EXT4_SUPER_MAGIC) return std::nullopt;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 || (flags & FS_INDEX_FL) == 0) return std::nullopt;
    return Ext4MiddleHash;
}

namespace {
// The half from `place.At` on, through a descriptor of its own.
struct SecondHalf {
    ReadPlace Place;
    std::vector<NameBatch> Batches;
    int Error = 0;

    void Read(int fd) {
        Descriptor own;
        own.Take(::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (own.Get() < 0) {
            Error = errno;
            return;
        }
        // A file system that cannot go to the position fails the halves.
        if (::lseek(own.Get(), Place.At, SEEK_SET) != Place.At) {
            Error = EINVAL;
            return;
        }
        Error = ReadAllNames(own.Get(), Batches, &Place);
    }
};

// The halves meet when the first read stopped at just the record the second
// began with, or reached the end where the second found nothing. A read sees
// only the position after each record, so the first record is known to sit
// at the very start only where it is ".", as in a hash-indexed directory.
bool Meet(const ReadPlace& first, const ReadPlace& second) {
    if (!first.Ordered || !second.Ordered || first.FirstRecord != ".") return false;
    if (!first.Stopped) return second.FirstRecord.empty();
    return first.StoppedAt == second.FirstRecord;
}

int ReadAgain(int fd, std::vector<NameBatch>& batches) {
    batches.clear();
    if (::lseek(fd, 0, SEEK_SET) != 0) return errno;
    return ReadAllNames(fd, batches);
}
}  // namespace

int ReadAllNamesInHalves(int fd, std::int64_t middle, std::vector<NameBatch>& batches) {
    if (::lseek(fd, 0, SEEK_SET) != 0) return errno;
    SecondHalf second;
    second.Place.At = middle;
    std::thread reader;
    try {
        reader = std::thread([&second, fd] { second.Read(fd); });
    } catch (const std::system_error&) {
        return ReadAllNames(fd, batches);
    }
    ReadPlace first;
    first.Until = middle;
    int error = ReadAllNames(fd, batches, &first);
    reader.join();
    if (error != 0 || second.Error != 0 || !Meet(first, second.Place)) return ReadAgain(fd, batches);
    std::size_t next = 0;
    for (const NameBatch& batch : batches) next += batch.Names.size();
    for (NameBatch& batch : second.Batches) {
        batch.First += next;
        batches.push_back(std::move(batch));
    }
    return 0;
}

int ReadWholeDirectory(int fd, const struct stat& self, std::vector<NameBatch>& batches) {
    if (std::optional<std::int64_t> middle = HalvingPoint(fd, self))
        return ReadAllNamesInHalves(fd, *middle, batches);
    return ReadAllNames(fd, batches);
}
