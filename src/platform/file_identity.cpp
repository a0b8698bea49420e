/*
 * Takes a file's identity from one stat call and finds a path's link-free form; both clear their
 * output before the call that may fail.
 */
#include "platform/file_identity.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>

namespace {
constexpr std::int64_t NanosecondsPerSecond = 1000000000;

std::int64_t Nanoseconds(const timespec& time) {
    // Widened before multiplying: 2 s and 5 ns give 2000000005.
    return static_cast<std::int64_t>(time.tv_sec) * NanosecondsPerSecond + time.tv_nsec;
}
}  // namespace

int IdentifyFile(const std::string& hostPath, FileIdentity& identity) {
    identity = {};
    struct stat info {};
    if (::stat(hostPath.c_str(), &info) != 0) return errno;
    identity.Device = info.st_dev;
    identity.Inode = info.st_ino;
    identity.Size = static_cast<std::uint64_t>(info.st_size);
    identity.Modified = Nanoseconds(info.st_mtim);
    identity.Changed = Nanoseconds(info.st_ctim);
    return 0;
}

int RealPathOf(const std::string& hostPath, std::string& realPath) {
    realPath.clear();
    // Given a null buffer, realpath allocates the result itself, so free has to release it.
    std::unique_ptr<char, void (*)(void*)> real(::realpath(hostPath.c_str(), nullptr), std::free);
    if (real == nullptr) return errno;
    realPath = real.get();
    return 0;
}
