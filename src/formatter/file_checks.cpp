#include "formatter/file_checks.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace plix {

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

int FileHandle::Close() {
    if (fd_ < 0) {
        return 0;
    }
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

FileHandle CreateTarget(const std::string& path, int& error) {
    FileHandle target(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666));
    error = target.IsOpen() ? 0 : errno;
    return target;
}

}  // namespace plix
