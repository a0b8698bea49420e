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

#include "call_log.h"
#include "fileops_fixture.h"
#include "platform/key_codes.h"

extern "C" int fsync(int fd) {
    CallLog::Flushed(fd);
    return Next<int (*)(int)>("fsync")(fd);
}

extern "C" int fdatasync(int fd) {
    CallLog::Flushed(fd);
    return Next<int (*)(int)>("fdatasync")(fd);
}

extern "C" int unlink(const char* path) noexcept {
    CallLog::Named(Call::Delete, AT_FDCWD, path);
    return Next<int (*)(const char*)>("unlink")(path);
}

extern "C" int unlinkat(int dirfd, const char* path, int flags) noexcept {
    CallLog::Named(Call::Delete, dirfd, path);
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
    std::size_t deleted = log.First(Call::Delete, source);
    std::size_t fileFlushed = log.First(Call::Flush, StatOf(d.Path("in/a.txt")));
    std::size_t directoryFlushed = log.First(Call::Flush, StatOf(d.Path("in")));
    ASSERT_NE(deleted, std::string::npos) << "the source was deleted without a call seen here";
    EXPECT_LT(fileFlushed, deleted) << "the copied data is flushed before the source goes";
    EXPECT_LT(directoryFlushed, deleted) << "the new name is flushed before the source goes";
}
