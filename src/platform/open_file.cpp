/*
 * Owns one file descriptor, with -1 for closed, and reads and writes through it at given offsets.
 * Open stores the descriptor only after its checks have passed, so a failed Open leaves the object
 * closed, whatever it held before. Reads and writes take their offset from the caller, so neither
 * depends on where the last one ended.
 */
#include "platform/open_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/write_all.h"

OpenFile::~OpenFile() { Close(); }

// The source is set to -1 so that its destructor does not close the descriptor taken over here.
OpenFile::OpenFile(OpenFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

OpenFile& OpenFile::operator=(OpenFile&& other) noexcept {
    // Without this test, moving an object to itself would close its own file.
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

int OpenFile::Open(const std::string& hostPath, Mode mode) {
    Close();
    int flags = (mode == Mode::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    int fd = ::open(hostPath.c_str(), flags);
    if (fd < 0) return errno;
    struct stat info {};
    // The check asks the open descriptor, not the path, so it concerns the very file that will be
    // read even if the path changes meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return ENOENT;
    }
    // A read-only file is not written, for root either, as DOS would have it.
    if (mode == Mode::ReadWrite && (info.st_mode & S_IWUSR) == 0) {
        ::close(fd);
        return EACCES;
    }
    // Opened without blocking so a fifo cannot hang us; regular files read normally.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    return 0;
}

std::uint64_t OpenFile::Size() const {
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) return 0;
    return static_cast<std::uint64_t>(info.st_size);
}

int OpenFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t count, std::size_t& got) const {
    got = 0;
    if (fd_ < 0) return EBADF;
    auto* bytes = static_cast<char*>(buffer);
    // pread may deliver less than asked, so the loop goes on to the full count or the end of the
    // file: with 100 bytes asked and 60 left, got ends as 60 and the result is 0.
    while (got < count) {
        ssize_t n = ::pread(fd_, bytes + got, count - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return 0;
}

int OpenFile::WriteAt(std::uint64_t offset, const void* buffer, std::size_t count) const {
    if (fd_ < 0) return EBADF;
    return WriteAllAt(fd_, offset, {static_cast<const char*>(buffer), count});
}

void OpenFile::AdviseSequential() const {
    // An offset and a length of 0 mean the whole file.
    if (fd_ >= 0) ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

void OpenFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}
