/*
 * Closes descriptors with their error reported, and syncs directories through one.
 */
#include "platform/file_descriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

int Descriptor::Close() {
    int error = fd_ >= 0 && ::close(fd_) != 0 ? errno : 0;
    // Dropped even after a failed close, so the destructor cannot close the number again.
    fd_ = -1;
    return error;
}

int SyncDirectory(const std::string& dir) {
    Descriptor fd;
    fd.Take(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) return errno;
    int error = ::fsync(fd.Get()) == 0 ? 0 : errno;
    return error == EINVAL || error == EBADF ? 0 : error;
}
