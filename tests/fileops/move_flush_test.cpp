// Whether a move makes its copy durable before it deletes the source can only
// be seen in the order of the system calls. This test binary defines fsync,
// fdatasync, unlink and unlinkat itself: the program's calls reach these,
// which note which file each call concerns while a CallLog is open and then
// hand the call on to the C library unchanged.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "fileops_fixture.h"
#include "platform/key_codes.h"

namespace {

struct FileCall {
    bool Flush;  // else a delete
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
        if (open_ && ::fstat(fd, &info) == 0) open_->Calls.push_back({true, info.st_dev, info.st_ino});
    }
    static void Deleting(int dirfd, const char* path) {
        struct stat info {};
        if (open_ && ::fstatat(dirfd, path, &info, AT_SYMLINK_NOFOLLOW) == 0)
            open_->Calls.push_back({false, info.st_dev, info.st_ino});
    }

    // Position of the first call of that kind on that file; npos when none.
    std::size_t First(bool flush, const struct stat& file) const {
        auto it = std::find_if(Calls.begin(), Calls.end(), [&](const FileCall& call) {
            return call.Flush == flush && call.Device == file.st_dev && call.Inode == file.st_ino;
        });
        return it == Calls.end() ? std::string::npos : static_cast<std::size_t>(it - Calls.begin());
    }

    std::vector<FileCall> Calls;

private:
    static inline CallLog* open_ = nullptr;
};

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

struct stat StatOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

}  // namespace

extern "C" int fsync(int fd) {
    CallLog::Flushed(fd);
    return Next<int (*)(int)>("fsync")(fd);
}

extern "C" int fdatasync(int fd) {
    CallLog::Flushed(fd);
    return Next<int (*)(int)>("fdatasync")(fd);
}

extern "C" int unlink(const char* path) noexcept {
    CallLog::Deleting(AT_FDCWD, path);
    return Next<int (*)(const char*)>("unlink")(path);
}

extern "C" int unlinkat(int dirfd, const char* path, int flags) noexcept {
    CallLog::Deleting(dirfd, path);
    return Next<int (*)(int, const char*, int)>("unlinkat")(dirfd, path, flags);
}

TEST(MoveCommand, TargetAndItsDirectoryReachTheDiskBeforeTheSourceIsDeleted) {
    Drive c("C"), d("D");
    c.Write("a.txt", "moved");
    d.MakeDir("in");
    struct stat source = StatOf(c.Path("a.txt"));
    Session s({&c, &d}, Keys({" ", "m", "d:\\in", Key::Enter}));
    CallLog log;
    s.Run();
    ASSERT_EQ(d.Read("in/a.txt"), "moved");
    ASSERT_FALSE(c.Exists("a.txt"));
    std::size_t deleted = log.First(false, source);
    std::size_t fileFlushed = log.First(true, StatOf(d.Path("in/a.txt")));
    std::size_t directoryFlushed = log.First(true, StatOf(d.Path("in")));
    ASSERT_NE(deleted, std::string::npos) << "the source was deleted without a call seen here";
    EXPECT_LT(fileFlushed, deleted) << "the copied data is flushed before the source goes";
    EXPECT_LT(directoryFlushed, deleted) << "the new name is flushed before the source goes";
}
