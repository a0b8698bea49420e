/*
 * CopyFile is run on real files and checked for content, time, mode, owner, progress calls and the
 * errno value it returns. After a success as after a refusal, the directory listing must show no
 * stray file. The FullDisk tests repeat this on a tiny tmpfs, where a copy runs out of space
 * halfway and must leave the target as it was before. Tests that need root skip themselves without
 * it.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/file_system.h"
#include "temp_tree.h"

namespace {
class Copying : public ::testing::Test {
protected:
    struct stat StatOf(const std::string& path) {
        // Zeroed first, so that a failed stat marks the test as failed and returns zeros rather
        // than random memory.
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return info;
    }
    static std::vector<std::string> Names(const std::string& dir) { return TempTree::Names(dir); }

    TempTree t;
    FileSystem fs{{{'C', t.Root()}}, t.Root()};
};

TEST_F(Copying, KeepsTheDataAndTheTimeOfLastChange) {
    std::string data(300'000, '\0');
    // 7 has no factor in common with 256, so the bytes pass through all 256 values before they
    // repeat, and zero bytes occur in the middle of the data.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
    t.Write("src.bin", data);
    t.SetModifiedTime("src.bin", 709914719, 123456789);
    ASSERT_EQ(fs.CopyFile(t.At("src.bin"), t.At("out/copy.bin")), ENOENT);  // no such directory
    t.Dir("out");
    ASSERT_EQ(fs.CopyFile(t.At("src.bin"), t.At("out/copy.bin"), {}, true), 0);
    EXPECT_EQ(t.Read("out/copy.bin"), data);
    struct stat copy = StatOf(t.At("out/copy.bin"));
    EXPECT_EQ(copy.st_mtim.tv_sec, 709914719);
    EXPECT_EQ(copy.st_mtim.tv_nsec, 123456789);
}

TEST_F(Copying, TheCopyIsNeverReadOnly) {
    ::chmod(t.Write("ro.txt", "r").c_str(), 0444);
    ::chmod(t.Write("rw.txt", "w").c_str(), 0640);
    ASSERT_EQ(fs.CopyFile(t.At("ro.txt"), t.At("ro-copy.txt")), 0);
    ASSERT_EQ(fs.CopyFile(t.At("rw.txt"), t.At("rw-copy.txt")), 0);
    // The mask can be read only by setting it, so it is set to 0 and put back at once.
    mode_t mask = ::umask(0);
    ::umask(mask);
    // The source's 0444 gains write permission for its owner and becomes 0644 before the mask is
    // applied; with a mask of 022 the two copies have 0644 and 0640.
    EXPECT_EQ(StatOf(t.At("ro-copy.txt")).st_mode & 0777, 0644 & ~mask);
    EXPECT_EQ(StatOf(t.At("rw-copy.txt")).st_mode & 0777, 0640 & ~mask);
}

TEST_F(Copying, ReportsProgressAfterEveryChunk) {
    std::string path = t.Write("big.bin", "");
    // Growing an empty file to 50 MiB this way gives it its size without writing any data.
    ASSERT_EQ(::truncate(path.c_str(), 50 << 20), 0);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
    auto progress = [&](std::uint64_t done, std::uint64_t total) { calls.emplace_back(done, total); };
    ASSERT_EQ(fs.CopyFile(path, t.At("big.copy"), progress), 0);
    ASSERT_GE(calls.size(), 3u);
    // The count must grow with every call, so a final call that merely repeats the total would
    // fail, while the last one must still report all 52,428,800 bytes.
    for (std::size_t i = 1; i < calls.size(); ++i) EXPECT_GT(calls[i].first, calls[i - 1].first);
    EXPECT_EQ(calls.back(), std::make_pair(std::uint64_t{50 << 20}, std::uint64_t{50 << 20}));
    EXPECT_EQ(StatOf(t.At("big.copy")).st_size, 50 << 20);
}

TEST_F(Copying, ReplacesAWritableTargetAndLeavesNothingElse) {
    t.Write("a.txt", "new");
    t.Write("b.txt", "old old old");
    ASSERT_EQ(fs.CopyFile(t.At("a.txt"), t.At("b.txt")), 0);
    EXPECT_EQ(t.Read("b.txt"), "new");
    EXPECT_EQ(Names(t.Root()), (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST_F(Copying, AReplacedFileKeepsItsOwner) {
    // Only root may give a file to another user. As root, a target replaced by a newly made file
    // would belong to root unless its owner were set again.
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file away needs root";
    t.Write("a.txt", "new");
    std::string theirs = t.Write("theirs.txt", "old");
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    ASSERT_EQ(fs.CopyFile(t.At("a.txt"), theirs), 0);
    EXPECT_EQ(t.Read("theirs.txt"), "new");
    EXPECT_EQ(StatOf(theirs).st_uid, 65534u);
    EXPECT_EQ(StatOf(theirs).st_gid, 65534u);
}

TEST_F(Copying, RefusesWithoutTouchingAnything) {
    t.Write("src.txt", "source");
    ::chmod(t.Write("readonly.txt", "keep").c_str(), 0444);
    t.Dir("dir");
    t.Link("dirlink", t.At("dir"));
    t.Link("self", t.At("src.txt"));
    // A hard link is the same file under a path that resolves to nothing else, so comparing paths
    // cannot reveal that source and target are one.
    ASSERT_EQ(::link(t.At("src.txt").c_str(), t.At("hard.txt").c_str()), 0);
    // Opening a fifo in the ordinary way waits for the other end, which nobody opens here; a copy
    // that did so would hang the test.
    ASSERT_EQ(::mkfifo(t.At("fifo").c_str(), 0644), 0);
    t.Link("devlink", "/dev/null");
    struct Case {
        std::string from, to;
        int error;
    };
    const Case cases[] = {
        {"src.txt", "readonly.txt", EACCES},  // for root too
        {"src.txt", "dir", EISDIR},          {"src.txt", "dirlink", EISDIR},
        {"src.txt", "src.txt", EINVAL},      {"src.txt", "self", EINVAL},
        {"src.txt", "hard.txt", EINVAL},     {"missing", "new.txt", ENOENT},
        {"dir", "new.txt", EISDIR},          {"fifo", "new.txt", EPERM},  // and no hang
        {"src.txt", "fifo", EPERM},          {"devlink", "new.txt", EPERM},
    };
    // Taken before the loop and compared after it, so a "new.txt" left by any refused copy would
    // show.
    auto before = Names(t.Root());
    for (const auto& k : cases)
        EXPECT_EQ(fs.CopyFile(t.At(k.from), t.At(k.to)), k.error) << k.from << " -> " << k.to;
    EXPECT_EQ(Names(t.Root()), before);
    EXPECT_EQ(t.Read("readonly.txt"), "keep");
    EXPECT_EQ(t.Read("src.txt"), "source");
}

// A real small disk: a tmpfs of 300 KiB mounted for the test.
class FullDisk : public Copying {
protected:
    void SetUp() override {
        disk = t.Dir("disk");
        if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=300k") != 0)
            GTEST_SKIP() << "mounting a small tmpfs needs root: " << std::strerror(errno);
        mounted = true;
    }
    void TearDown() override {
        // TearDown runs even when SetUp has skipped, hence the flag. The disk must be detached
        // here, before the tree that holds its mount point is destroyed.
        if (mounted) ::umount2(disk.c_str(), MNT_DETACH);
    }
    std::string disk;
    bool mounted = false;
};

TEST_F(FullDisk, ACopyThatDoesNotFitLeavesNoTarget) {
    t.Write("large.bin", std::string(1 << 20, 'x'));  // from another file system
    EXPECT_EQ(fs.CopyFile(t.At("large.bin"), disk + "/large.bin"), ENOSPC);
    // 200 KiB fits once into the 300 KiB but not twice, so the copy fails partway with some data
    // already written.
    t.Write("disk/inside.bin", std::string(200 << 10, 'y'));  // on the same one
    EXPECT_EQ(fs.CopyFile(disk + "/inside.bin", disk + "/twice.bin"), ENOSPC);
    EXPECT_EQ(Names(disk), std::vector<std::string>{"inside.bin"});
}

TEST_F(FullDisk, AFailedReplacementKeepsTheOldFile) {
    t.Write("disk/old.bin", std::string(100 << 10, 'o'));
    // 250 KiB would fit if the old 100 KiB were given up first, but not beside them. ENOSPC
    // therefore shows that the old file is kept until the new one is complete.
    t.Write("new.bin", std::string(250 << 10, 'n'));
    EXPECT_EQ(fs.CopyFile(t.At("new.bin"), disk + "/old.bin"), ENOSPC);
    EXPECT_EQ(t.Read("disk/old.bin"), std::string(100 << 10, 'o'));
    EXPECT_EQ(Names(disk), std::vector<std::string>{"old.bin"});
}
}  // namespace
