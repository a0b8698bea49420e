#include "platform/directory_stretches.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <utility>

#include "platform/file_descriptor.h"
#include "platform/file_system.h"
#include "platform/side_by_side.h"

namespace {
// Below this a directory reads in well under a millisecond: sharing the
// read out gains next to nothing.
constexpr off_t StretchingSize = 256 * 1024;

// A thread may start late, or on the processor of the one that started it
// until the kernel moves it: with several stretches to each, the others
// read on meanwhile and none waits long at the end.
constexpr unsigned StretchesPerThread = 4;

// Positions in a hash-indexed ext4 directory, as a 64-bit reader sees them,
// are the name's hash shifted right by one into the top half, the second
// hash below.
constexpr int Ext4HashShift = 32;
constexpr std::uint64_t Ext4Hashes = std::uint64_t{1} << 31;

bool IsHashedExt4(int fd) {
    struct statfs kind {};
    int flags = 0;
    return ::fstatfs(fd, &kind) == 0 && kind.f_type == EXT4_SUPER_MAGIC &&
           ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_INDEX_FL) != 0;
}

struct Stretch {
    ReadPlace Place;
    std::vector<NameBatch> Batches;
    int Error = 0;
};

// The stretches, each taken by whichever thread comes for the next.
class StretchReading {
public:
    explicit StretchReading(const std::vector<std::int64_t>& starts) : stretches_(starts.size()) {
        for (std::size_t k = 0; k < starts.size(); ++k) {
            stretches_[k].Place.At = starts[k];
            if (k + 1 < starts.size()) stretches_[k].Place.Until = starts[k + 1];
        }
    }

    // Reads stretches through `own`, a descriptor of the directory that no
    // other thread uses, until none is left.
    void Work(int own) {
        for (std::size_t k; (k = next_.fetch_add(1, std::memory_order_relaxed)) < stretches_.size();) {
            Stretch& stretch = stretches_[k];
            // A file system that cannot go to the position fails the reading.
            if (::lseek(own, stretch.Place.At, SEEK_SET) != stretch.Place.At) stretch.Error = EINVAL;
            else stretch.Error = ReadAllNames(own, stretch.Batches, &stretch.Place);
        }
    }

    // Every stretch was read, and each ends at just the record the next
    // begins with, or at the end where the next found nothing. A read sees
    // only the position after each record, so a stretch that holds none
    // keeps the first it meets, which lies in the next: the check finds
    // that record at the start of the next and not at the end of this one.
    bool Whole() const {
        for (std::size_t k = 0; k < stretches_.size(); ++k) {
            const ReadPlace& place = stretches_[k].Place;
            if (stretches_[k].Error != 0 || !place.Ordered) return false;
            if (k + 1 == stretches_.size()) break;
            const std::string& next = stretches_[k + 1].Place.FirstRecord;
            if (place.Stopped ? place.StoppedAt != next : !next.empty()) return false;
        }
        return true;
    }

    void MoveInto(std::vector<NameBatch>& batches) {
        std::size_t next = 0;
        for (Stretch& stretch : stretches_)
            for (NameBatch& batch : stretch.Batches) {
                batch.First = next;
                next += batch.Names.size();
                batches.push_back(std::move(batch));
            }
    }

private:
    std::vector<Stretch> stretches_;
    std::atomic<std::size_t> next_{0};
};

int ReadAgain(int fd, std::vector<NameBatch>& batches) {
    if (::lseek(fd, 0, SEEK_SET) != 0) return errno;
    return ReadAllNames(fd, batches);
}
}  // namespace

std::vector<std::int64_t> StretchStarts(int fd, const struct stat& self) {
    unsigned threads = FileSystem::ListingThreads();
    if (sizeof(long) != 8 || self.st_size < StretchingSize || threads < 2 || !IsHashedExt4(fd))
        return {};
    std::uint64_t stretches = threads * StretchesPerThread;
    std::vector<std::int64_t> starts;
    for (std::uint64_t k = 0; k < stretches; ++k)
        starts.push_back(static_cast<std::int64_t>((k * Ext4Hashes / stretches) << Ext4HashShift));
    return starts;
}

int ReadAllNamesInStretches(int fd, const std::vector<std::int64_t>& starts, unsigned threads,
                            std::vector<NameBatch>& batches) {
    StretchReading reading(starts);
    SideBySide helpers(threads, [fd, &reading](unsigned) {
        Descriptor own;
        own.Take(::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (own.Get() >= 0) reading.Work(own.Get());
    });
    reading.Work(fd);
    helpers.Join();
    if (!reading.Whole()) return ReadAgain(fd, batches);
    reading.MoveInto(batches);
    return 0;
}

int ReadWholeDirectory(int fd, const struct stat& self, std::vector<NameBatch>& batches) {
    std::vector<std::int64_t> starts = StretchStarts(fd, self);
    if (starts.empty()) return ReadAllNames(fd, batches);
    return ReadAllNamesInStretches(fd, starts, FileSystem::ListingThreads(), batches);
}
