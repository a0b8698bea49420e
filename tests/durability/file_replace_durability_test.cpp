// Whether a whole-file replacement puts its new text on the disk before the
// new file takes the old one's name can only be seen in the order of the
// system calls. This test binary defines fsync, fdatasync and the renames
// itself: the program's calls reach these, which note which file each call
// concerns while a CallLog is open and then hand the call on to the C
// library unchanged.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "call_log.h"
#include "drive.h"
#include "platform/file_system.h"

extern "C" int fsync(int fd) {
    CallLog::Flushed(fd);
    return Next<int (*)(int)>("fsync")(fd);
}

extern "C" int fdatasync(int fd) {
    CallLog::Flushed(fd);
    return Next<int (*)(int)>("fdatasync")(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    CallLog::Named(Call::Rename, AT_FDCWD, from);
    return Next<int (*)(const char*, const char*)>("rename")(from, to);
}

extern "C" int renameat(int fromDir, const char* from, int toDir, const char* to) noexcept {
    CallLog::Named(Call::Rename, fromDir, from);
    return Next<int (*)(int, const char*, int, const char*)>("renameat")(fromDir, from, toDir, to);
}

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to,
                         unsigned flags) noexcept {
    CallLog::Named(Call::Rename, fromDir, from);
    return Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(fromDir, from, toDir,
                                                                                    to, flags);
}

namespace {

struct ReplaceCase {
    const char* Name;
    bool OldFileThere;
};
void PrintTo(const ReplaceCase& c, std::ostream* out) { *out << c.Name; }

class ReplaceOrder : public ::testing::TestWithParam<ReplaceCase> {};

// A crash between the two would leave the name on a file whose text never
// reached the disk: an empty TROV.CFG in place of a good one. The directory
// is flushed after the rename, so the new name itself survives.
TEST_P(ReplaceOrder, TheNewTextReachesTheDiskBeforeItTakesTheName) {
    Drive c("C");
    if (GetParam().OldFileThere) c.Write("TROV.CFG", "the old settings and tree\n");
    FileSystem files({{'C', c.Root()}}, c.Root());
    CallLog log;
    ASSERT_EQ(files.ReplaceFile(c.Path("TROV.CFG"), "the new text\n"), 0);
    ASSERT_EQ(c.Read("TROV.CFG"), "the new text\n");
    struct stat placed = StatOf(c.Path("TROV.CFG"));
    std::size_t renamed = log.First(Call::Rename, placed);
    ASSERT_NE(renamed, std::string::npos) << "the file took its name without a rename seen here";
    EXPECT_LT(log.First(Call::Flush, placed), renamed) << "the text is flushed before the rename";
    EXPECT_NE(log.First(Call::Flush, StatOf(c.Root()), renamed), std::string::npos)
        << "the directory is flushed after the rename";
}

INSTANTIATE_TEST_SUITE_P(NewAndReplaced, ReplaceOrder,
                         ::testing::Values(ReplaceCase{"New", false}, ReplaceCase{"Replaced", true}),
                         [](const ::testing::TestParamInfo<ReplaceCase>& info) {
                             return std::string(info.param.Name);
                         });

// A temporary file left behind by an earlier run of the same process number
// is someone else's: written over without being cut, TROV.CFG would come out
// as the new text followed by the old tail.
TEST(ReplaceLeftovers, AStaleTemporaryFileIsNeitherReusedNorTouched) {
    Drive c("C");
    c.Write("TROV.CFG", "old\n");
    const std::string stale = "a longer text an earlier run left behind\n";
    std::vector<std::string> leftovers;
    for (int attempt = 0; attempt < 3; ++attempt) {
        leftovers.push_back(".trov-save-" + std::to_string(::getpid()) + "-" + std::to_string(attempt));
        c.Write(leftovers.back(), stale);
    }
    FileSystem files({{'C', c.Root()}}, c.Root());
    ASSERT_EQ(files.ReplaceFile(c.Path("TROV.CFG"), "short\n"), 0);
    EXPECT_EQ(c.Read("TROV.CFG"), "short\n");
    for (const std::string& leftover : leftovers) EXPECT_EQ(c.Read(leftover), stale) << leftover;
}

}  // namespace
