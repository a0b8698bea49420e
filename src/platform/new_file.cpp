/*
 * Creates a file and writes its content, returning 0 or the errno value of the first step that
 * failed.
 */
#include "platform/new_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/write_all.h"

int CreateNewFile(const std::string& hostPath, std::string_view content) {
    int fd = ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int error = WriteAll(fd, content);
    // close can report a failed write too, but an error from WriteAll came first and is kept.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) ::unlink(hostPath.c_str());
    return error;
}
