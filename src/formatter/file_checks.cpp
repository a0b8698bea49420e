#include "formatter/file_checks.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

int FileHandle::Close() {
    if (fd_ < 0) return 0;
    const int result = close(fd_);
    fd_ = -1;
    return result == 0 || errno == EINTR ? 0 : errno;
}

SourceFile OpenSource(const std::string& name) {
    SourceFile source;
    if (name.empty()) {
        source.NotFound = true;
        return source;
    }
    source.File = FileHandle(open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!source.File.IsOpen()) {
        source.NotFound = errno == ENOENT || errno == ENOTDIR || errno == ELOOP || errno == ENXIO;
        source.Error = source.NotFound ? 0 : errno;
        return source;
    }
    if (fstat(source.File.Get(), &source.Info) != 0 || !S_ISREG(source.Info.st_mode)) {
        source.File.Close();
        source.NotFound = true;
        return source;
    }
    const int flags = fcntl(source.File.Get(), F_GETFL);
    fcntl(source.File.Get(), F_SETFL, flags & ~O_NONBLOCK);
    return source;
}

bool IsSameFile(const struct stat& source, const std::string& path) {
    struct stat other {};
    return !path.empty() && stat(path.c_str(), &other) == 0 && other.st_dev == source.st_dev &&
           other.st_ino == source.st_ino;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return !path.empty() && lstat(path.c_str(), &info) == 0;
}

namespace {

// Root may write anything; a read-only file stays unwritten for root too.
bool ReadOnly(const struct stat& info) { return (info.st_mode & S_IWUSR) == 0; }

}  // namespace

int OpenForWriting(const std::string& path, int flags, FileHandle& file) {
    // Not even opened: opening and closing a fifo or device is already felt by its other end.
    struct stat info {};
    const bool existed = stat(path.c_str(), &info) == 0;
    if (existed && ReadOnly(info)) return EACCES;
    // Without blocking, a fifo nobody reads fails at once instead of waiting forever.
    file = FileHandle(
        open(path.c_str(), flags | O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666));
    if (!file.IsOpen()) return errno;
    // Checked again on what was opened, in case the file changed in between; a
    // file just made read-only by the umask is ours to fill.
    const int error = fstat(file.Get(), &info) != 0 ? errno : existed && ReadOnly(info) ? EACCES : 0;
    if (error != 0) {
        file.Close();
        return error;
    }
    fcntl(file.Get(), F_SETFL, fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
    return 0;
}

FileHandle CreateTarget(const std::string& path, int& error) {
    // Emptied only once it is known to be writable, so a refused file keeps its bytes.
    FileHandle target;
    error = OpenForWriting(path, 0, target);
    // A fifo or device has nothing to empty and answers EINVAL.
    if (error == 0 && ftruncate(target.Get(), 0) != 0 && errno != EINVAL) {
        error = errno;
        target.Close();
    }
    return target;
}
