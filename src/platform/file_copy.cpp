#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>
#include <optional>
#include <vector>

#include "platform/drive_map.h"
#include "platform/file_descriptor.h"
#include "platform/file_system.h"
#include "platform/write_all.h"

namespace {
// Progress comes after every chunk, so even a large copy keeps the user informed.
constexpr std::size_t ChunkBytes = std::size_t{16} << 20;
// Copies through the processor's cache run twice as fast from a page-aligned
// buffer of this size as from a larger or unaligned one.
constexpr std::size_t BufferBytes = std::size_t{128} << 10;
constexpr std::size_t PageBytes = 4096;
constexpr int TempNameTries = 100;

struct Transfer {
    int In;
    int Out;
    std::uint64_t Total;
    const FileSystem::Progress& Progress;
    std::uint64_t Done = 0;
    void Report() const {
        if (Progress) Progress(Done, Total);
    }
};

bool KernelCopyUnsupported(int error) {
    return error == EXDEV || error == ENOSYS || error == EINVAL || error == EOPNOTSUPP;
}

// Copies inside the kernel (or as a shared extent, where the file system can);
// leaves `fallBack` set where that is not possible for these two files.
int CopyInKernel(Transfer& transfer, bool& fallBack) {
    for (;;) {
        ssize_t copied = ::copy_file_range(transfer.In, nullptr, transfer.Out, nullptr, ChunkBytes, 0);
        if (copied < 0 && errno == EINTR) continue;
        if (copied < 0) {
            fallBack = KernelCopyUnsupported(errno);
            return fallBack ? 0 : errno;
        }
        // Nothing from a file said to hold data: a file system that only reads.
        if (copied == 0) {
            fallBack = transfer.Done == 0 && transfer.Total > 0;
            return 0;
        }
        transfer.Done += static_cast<std::uint64_t>(copied);
        transfer.Report();
    }
}

int CopyThroughBuffer(Transfer& transfer) {
    std::vector<char> storage(BufferBytes + PageBytes);
    void* aligned = storage.data();
    std::size_t space = storage.size();
    char* buffer = static_cast<char*>(std::align(PageBytes, BufferBytes, aligned, space));
    std::uint64_t reported = transfer.Done;
    for (;;) {
        ssize_t got = ::read(transfer.In, buffer, BufferBytes);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) break;
        if (int error = WriteAll(transfer.Out, {buffer, static_cast<std::size_t>(got)})) return error;
        transfer.Done += static_cast<std::uint64_t>(got);
        if (transfer.Done - reported >= ChunkBytes) {
            transfer.Report();
            reported = transfer.Done;
        }
    }
    if (transfer.Done != reported) transfer.Report();
    return 0;
}

int CopyData(Transfer& transfer) {
    bool fallBack = false;
    if (int error = CopyInKernel(transfer, fallBack)) return error;
    return fallBack ? CopyThroughBuffer(transfer) : 0;
}

// Only a regular file has an end to copy up to; a fifo, a socket or a device
// is refused as not permitted.
int RegularOnly(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return EISDIR;
    return S_ISREG(info.st_mode) ? 0 : EPERM;
}

// What is not a regular file is never opened: a fifo would wait for a writer
// and opening a device can set it going. The second look catches a name that
// changed in between, and O_NONBLOCK keeps even that case from waiting.
int OpenSource(const std::string& from, Descriptor& in, struct stat& info) {
    if (::stat(from.c_str(), &info) != 0) return errno;
    if (int refusal = RegularOnly(info)) return refusal;
    int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return errno;
    in.Take(fd);
    if (::fstat(fd, &info) != 0) return errno;
    if (int refusal = RegularOnly(info)) return refusal;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return 0;
}

// Everything that forbids the copy is found before the target is touched;
// `old` tells whether a file is being replaced and whose it is.
int CheckTarget(const std::string& to, const struct stat& source, std::optional<struct stat>& old) {
    struct stat info {};
    if (::stat(to.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(info.st_mode)) return EISDIR;
    if (info.st_dev == source.st_dev && info.st_ino == source.st_ino) return EINVAL;
    if (!S_ISREG(info.st_mode)) return EPERM;
    // Read-only is honoured for root too, as on a DOS disk.
    if ((info.st_mode & S_IWUSR) == 0) return EACCES;
    old = info;
    return 0;
}

// A replaced file is written under a temporary name first and renamed over
// the old one at the end, so a failed copy leaves the old file as it was.
// The new file keeps the old one's owner, or the old file is rewritten.
int OpenTemporary(const std::string& to, mode_t mode, const struct stat& old, Descriptor& out,
                  std::string& written) {
    std::string dir = HostPath::Parent(to);
    for (int attempt = 0; attempt < TempNameTries; ++attempt) {
        std::string name = ".trov-copy-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        std::string path = HostPath::Join(dir, name);
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return errno;
        struct stat made {};
        bool sameOwner = ::fstat(fd, &made) == 0 && made.st_uid == old.st_uid &&
                         made.st_gid == old.st_gid;
        if (sameOwner || ::fchown(fd, old.st_uid, old.st_gid) == 0) {
            out.Take(fd);
            written = path;
            return 0;
        }
        int error = errno;
        ::close(fd);
        ::unlink(path.c_str());
        return error;
    }
    return EEXIST;
}

int CreateTarget(const std::string& to, mode_t mode, const std::optional<struct stat>& old,
                 Descriptor& out, std::string& written) {
    if (old && OpenTemporary(to, mode, *old, out, written) == 0) return 0;
    // A directory that takes no new names can still have its file rewritten.
    int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | (old ? O_TRUNC : O_CREAT | O_EXCL);
    int fd = ::open(to.c_str(), flags, mode);
    if (fd < 0) return errno;
    out.Take(fd);
    written = to;
    return 0;
}

int Finish(int out, const struct stat& source, bool flush) {
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    if (::futimens(out, times) != 0) return errno;
    if (flush && ::fsync(out) != 0) return errno;
    return 0;
}
}  // namespace

// The copy is not read-only, hidden or system even when its source is: it
// takes the source's permission bits with the owner's write bit added.
int FileSystem::CopyFile(const std::string& from, const std::string& to, const Progress& progress,
                         bool flush) const {
    Descriptor in;
    struct stat source {};
    if (int error = OpenSource(from, in, source)) return error;
    std::optional<struct stat> old;
    if (int error = CheckTarget(to, source, old)) return error;
    Descriptor out;
    std::string written;
    mode_t mode = (source.st_mode & 0777) | S_IWUSR;
    if (int error = CreateTarget(to, mode, old, out, written)) return error;
    Transfer transfer{in.Get(), out.Get(), static_cast<std::uint64_t>(source.st_size), progress};
    int error = CopyData(transfer);
    if (error == 0) error = Finish(out.Get(), source, flush);
    int closeError = out.Close();
    if (error == 0) error = closeError;
    if (error == 0 && written != to && ::rename(written.c_str(), to.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(written.c_str());
    // A durable copy needs its name on disk too, before anyone deletes the source.
    if (error == 0 && flush) error = SyncDirectory(HostPath::Parent(to));
    return error;
}
