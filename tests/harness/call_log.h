#pragma once
// The order of a program's flushes, renames and deletes, which only the
// system calls show. A test binary that includes this defines the calls it
// watches itself (fsync, rename, unlink ...): each notes which file it
// concerns while a CallLog is open, then hands the call on to the C library
// unchanged through Next.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

enum class Call { Flush, Rename, Delete };

struct FileCall {
    Call What;
    dev_t Device;
    ino_t Inode;
};

// The calls made while one is open; only one is open at a time.
class CallLog {
public:
    CallLog() { open_ = this; }
    ~CallLog() { open_ = nullptr; }
    CallLog(const CallLog&) = delete;
    CallLog& operator=(const CallLog&) = delete;

    static void Flushed(int fd) {
        struct stat info {};
        if (open_ && ::fstat(fd, &info) == 0)
            open_->Calls.push_back({Call::Flush, info.st_dev, info.st_ino});
    }
    // A call on a name, noted before the name changes or goes.
    static void Named(Call what, int dirfd, const char* path) {
        struct stat info {};
        if (open_ && ::fstatat(dirfd, path, &info, AT_SYMLINK_NOFOLLOW) == 0)
            open_->Calls.push_back({what, info.st_dev, info.st_ino});
    }

    // Position of the first call of that kind on that file from `start` on; npos when none.
    std::size_t First(Call what, const struct stat& file, std::size_t start = 0) const {
        auto it = std::find_if(
            Calls.begin() + static_cast<std::ptrdiff_t>(std::min(start, Calls.size())), Calls.end(),
            [&](const FileCall& call) {
                return call.What == what && call.Device == file.st_dev && call.Inode == file.st_ino;
            });
        return it == Calls.end() ? std::string::npos : static_cast<std::size_t>(it - Calls.begin());
    }

    std::vector<FileCall> Calls;

private:
    static inline CallLog* open_ = nullptr;
};

// The C library's own function of that name, past the test's.
template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

inline struct stat StatOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}
