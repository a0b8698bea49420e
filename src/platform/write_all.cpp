#include "platform/write_all.h"

#include <cerrno>
#include <unistd.h>

namespace {
// `put` writes from the given start, `done` bytes in, and answers as write() does.
template <typename Put>
int Retrying(std::string_view bytes, Put put) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = put(bytes.substr(done), done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        // Nothing taken and no error: trying again would never end.
        if (n == 0) return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}
}  // namespace

int WriteAll(int fd, std::string_view bytes) {
    return Retrying(bytes, [fd](std::string_view rest, std::size_t) {
        return ::write(fd, rest.data(), rest.size());
    });
}

int WriteAllAt(int fd, std::uint64_t offset, std::string_view bytes) {
    return Retrying(bytes, [fd, offset](std::string_view rest, std::size_t done) {
        return ::pwrite(fd, rest.data(), rest.size(), static_cast<off_t>(offset + done));
    });
}
