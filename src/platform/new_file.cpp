#include "platform/new_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {
int WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}
}  // namespace

int CreateNewFile(const std::string& hostPath, std::string_view content) {
    int fd = ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int error = WriteAll(fd, content);
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) ::unlink(hostPath.c_str());
    return error;
}
