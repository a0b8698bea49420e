#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <utility>

#include "platform/directory_batches.h"
#include "platform/drive_map.h"
#include "platform/file_descriptor.h"
#include "platform/file_details.h"
#include "platform/file_system.h"
#include "platform/kept_names.h"
#include "platform/processors.h"
#include "platform/side_by_side.h"

namespace {

// Reading the attribute costs about as much as looking the file up, and only
// directories that a Samba server writes to hold it, where nearly every file
// has one. So the first names of a listing decide: when none of them has it,
// or the file system keeps no user attributes, no file of the listing is
// asked, and every one keeps the archive bit, the default. Deciding before
// the lookups share out keeps the answer the same on any number of threads.
constexpr std::size_t NamesToProbe = 64;

bool HoldsDosAttributes(const std::string& hostDir, const NameBatch& first) {
    std::size_t asked = 0;
    for (const BatchName& name : first.Names) {
        if (name.Type == DT_DIR) continue;
        bool clear = false;
        int error = ReadArchiveClear(HostPath::Join(hostDir, name.Name), clear);
        if (error == 0) return true;
        if (error == ENOTSUP || ++asked == NamesToProbe) return false;
    }
    return false;
}

// The directory being listed, as every lookup needs it.
struct ListedDirectory {
    int Fd;  // what names are looked up from
    const std::string& Path;
    bool AskDosAttributes;
};

// One directory entry from one stat that follows links; a second look, at the
// link itself, only where the first fails or the directory does not tell links.
std::optional<DirectoryEntry> ReadEntry(const ListedDirectory& dir, LocalTimes& times,
                                        const BatchName& found) {
    DirectoryEntry out;
    out.RealName = found.Name;
    out.DisplayName = DisplayName(out.RealName);
    out.IsLink = found.Type == DT_LNK;
    struct stat info {};
    if (::fstatat(dir.Fd, found.Name, &info, 0) != 0) {
        if (::fstatat(dir.Fd, found.Name, &info, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
        out.IsLink = S_ISLNK(info.st_mode);
        out.IsDirectory = S_ISDIR(info.st_mode);
        out.Details = out.IsLink ? DanglingDetails(info, out.RealName, times)
                                 : DetailsOf(info, out.RealName, false, times);
        return out;
    }
    if (found.Type == DT_UNKNOWN) {
        struct stat link {};
        out.IsLink = ::fstatat(dir.Fd, found.Name, &link, AT_SYMLINK_NOFOLLOW) == 0 &&
                     S_ISLNK(link.st_mode);
    }
    out.IsDirectory = S_ISDIR(info.st_mode);
    bool archiveClear = dir.AskDosAttributes && S_ISREG(info.st_mode) &&
                        ArchiveClear(HostPath::Join(dir.Path, out.RealName));
    out.Details = DetailsOf(info, out.RealName, archiveClear, times);
    return out;
}

// The names of the directory: those kept from a read a moment ago while
// they last, else from the kernel.
class NameSource {
public:
    NameSource(int fd, std::vector<NameBatch> kept) : fd_(fd), kept_(std::move(kept)) {}

    // As ReadNameBatch.
    int Read(std::size_t first, NameBatch& batch, bool& end) {
        if (kept_.empty()) return ReadNameBatch(fd_, first, batch, end);
        end = next_ == kept_.size();
        batch = end ? NameBatch{} : std::move(kept_[next_++]);
        batch.First = first;
        return 0;
    }

private:
    int fd_;
    std::vector<NameBatch> kept_;
    std::size_t next_ = 0;
};

// The kernel's lookups dominate a large listing and run side by side well,
// so while one thread reads the names, the others look up those read so
// far. The reader reads ahead only a few batches: beyond that it looks up a
// batch itself, so the names are looked up while still in the cache, and
// each batch's memory, freed, takes the next one. Fresh memory is what
// costs: every page's first touch is a fault, and the faults of all threads
// queue behind any one that grows the heap.
class Lister {
public:
    Lister(int fd, int lookFrom, std::vector<NameBatch> kept, const std::string& hostDir,
           const FileSystem::ListingVisitor& take, const FileSystem::ListingDone& done)
        : dir_{lookFrom, hostDir, false}, names_(fd, std::move(kept)), take_(take), done_(done) {}

    int Run() {
        NameBatch first, second;
        bool end = false;
        int error = names_.Read(0, first, end);
        if (error != 0) return error;
        dir_.AskDosAttributes = HoldsDosAttributes(dir_.Path, first);
        std::size_t next = first.Names.size();
        if (!end) error = names_.Read(next, second, end);
        LocalTimes times;
        // A small directory is looked up at once, on this thread alone.
        if (end || error != 0) {
            Look(0, times, first);
            Look(0, times, second);
            if (done_) done_(0);
            return error;
        }
        next += second.Names.size();
        unsigned threads = FileSystem::ListingThreads();
        SideBySide helpers(threads, [this](unsigned t) {
            LocalTimes times;
            Work(t, times);
        });
        const std::size_t readAhead = 2 * threads;
        queue_.Push(std::move(first));
        queue_.Push(std::move(second));
        while (!end && error == 0) {
            if (queue_.Size() >= readAhead) {
                if (std::optional<NameBatch> batch = queue_.TryPop()) Look(0, times, *batch);
                continue;
            }
            NameBatch batch;
            error = names_.Read(next, batch, end);
            next += batch.Names.size();
            if (!batch.Names.empty()) queue_.Push(std::move(batch));
        }
        queue_.Close();
        Work(0, times);
        helpers.Join();
        return error;
    }

private:
    void Work(unsigned thread, LocalTimes& times) {
        while (std::optional<NameBatch> batch = queue_.Pop()) Look(thread, times, *batch);
        if (done_) done_(thread);
    }

    void Look(unsigned thread, LocalTimes& times, const NameBatch& batch) {
        for (std::size_t i = 0; i < batch.Names.size(); ++i)
            if (std::optional<DirectoryEntry> entry = ReadEntry(dir_, times, batch.Names[i]))
                take_(thread, batch.First + i, *entry);
    }

    ListedDirectory dir_;
    NameSource names_;
    const FileSystem::ListingVisitor& take_;
    const FileSystem::ListingDone& done_;
    BatchQueue queue_;
};

// A lookup by a name relative to a directory descriptor that threads share
// takes a reference on it and gives it back, and with the threads on several
// processors that one counter goes back and forth between them on every
// lookup (4% of a big listing on two). The working directory is reached
// without one, so the current directory, where the process follows, is
// looked into from there once the process is seen to be in it.
int LookupBase(int fd, const struct stat& dir, bool current) {
    struct stat working {};
    bool isWorking = current && ::stat(".", &working) == 0 && working.st_dev == dir.st_dev &&
                     working.st_ino == dir.st_ino;
    return isWorking ? AT_FDCWD : fd;
}

}  // namespace

unsigned FileSystem::ListingThreads() { return std::min(UsableProcessors(), MaxListingThreads); }

int FileSystem::ListDirectory(const std::string& hostDir, const ListingVisitor& take,
                              const ListingDone& done) const {
    Descriptor dir;
    dir.Take(::open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0) return errno;
    struct stat now {};
    if (::fstat(dir.Get(), &now) != 0) return errno;
    int lookFrom = LookupBase(dir.Get(), now, hostDir == HostCurrentDirectory());
    return Lister(dir.Get(), lookFrom, kept_->Take(now), hostDir, take, done).Run();
}

int FileSystem::ListDirectory(const std::string& hostDir, std::vector<DirectoryEntry>& entries) const {
    std::vector<std::vector<std::pair<std::size_t, DirectoryEntry>>> found(MaxListingThreads);
    int error = ListDirectory(hostDir, [&found](unsigned thread, std::size_t place, DirectoryEntry& e) {
        found[thread].emplace_back(place, std::move(e));
    });
    std::vector<std::pair<std::size_t, DirectoryEntry>> all;
    for (auto& share : found)
        for (auto& e : share) all.push_back(std::move(e));
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    entries.clear();
    entries.reserve(all.size());
    for (auto& e : all) entries.push_back(std::move(e.second));
    return error;
}
