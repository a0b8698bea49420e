/*
 * Checks ReplaceFile, which puts new content under a name as a new file and keeps the old one
 * whole until that has worked. The tests compare content, mode, owner and the directory's list of
 * names before and after, so a stray temporary file would show as an extra name. They set the
 * umask of the whole process in places, and it must be put back before an assertion can leave the
 * test. The last fixture mounts a small disk to make writing fail for real.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "temp_tree.h"

namespace {
class Replacing : public ::testing::Test {
protected:
    // Uses lstat so that a link is reported as a link, which the refusal test needs to see that it
    // was not replaced by a file.
    struct stat StatOf(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return info;
    }
    static std::vector<std::string> Names(const std::string& dir) { return TempTree::Names(dir); }
    mode_t Umask() {
        // The umask can be read only by setting it, so it is 0 for a moment until the next call
        // restores it.
        mode_t mask = ::umask(0);
        ::umask(mask);
        return mask;
    }

    TempTree t;
    FileSystem fs{{{'C', t.Root()}}, t.Root()};
};

TEST_F(Replacing, ANewFileGetsTheContentAndTheUsualMode) {
    t.Dir("sub");
    ASSERT_EQ(fs.ReplaceFile(t.At("sub/list.txt"), "a.b         \r\n"), 0);
    ASSERT_EQ(fs.ReplaceFile(t.At("sub/empty"), ""), 0);
    EXPECT_EQ(t.Read("sub/list.txt"), "a.b         \r\n");
    EXPECT_EQ(t.Read("sub/empty"), "");
    // A new file follows the umask: 022 leaves 0644, and 077 leaves 0600.
    EXPECT_EQ(StatOf(t.At("sub/list.txt")).st_mode & 07777, 0644 & ~Umask());
    EXPECT_EQ(Names(t.At("sub")), (std::vector<std::string>{"empty", "list.txt"}));
    EXPECT_EQ(fs.ReplaceFile(t.At("missing/list.txt"), "x"), ENOENT);
    EXPECT_FALSE(t.Has("missing"));
}

TEST_F(Replacing, AReplacedFileKeepsItsModeWhateverTheUmask) {
    for (mode_t mode : {0600, 0640, 0666, 0755}) {
        std::string path = t.Write("TROV.CFG", "old");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_EQ(fs.ReplaceFile(path, "new"), 0) << std::oct << mode;
        EXPECT_EQ(t.Read("TROV.CFG"), "new");
        EXPECT_EQ(StatOf(path).st_mode & 07777, mode) << std::oct << mode;
    }
    // After four replacements only the file itself remains, with no temporary file beside it.
    EXPECT_EQ(Names(t.Root()), std::vector<std::string>{"TROV.CFG"});
}

// A file that only its owner may write passes the owner-and-mode test of
// the next run, whatever mode it had and whatever the umask.
TEST_F(Replacing, OwnerOnlyTakesWritingFromTheGroupAndOthers) {
    struct Case {
        mode_t before;
        mode_t umask;
        mode_t after;
    };
    // OwnerOnly removes the write bits of group and others and makes sure the owner can read and
    // write: 0664 becomes 0644, 0620 becomes 0600, and 0200 gains reading to become 0600. The
    // umask differs between cases to show that it has no part in the result.
    const Case cases[] = {
        {0664, 002, 0644}, {0666, 000, 0644}, {0620, 022, 0600},
        {0600, 077, 0600}, {0200, 022, 0600}, {0775, 002, 0755},
    };
    for (const Case& k : cases) {
        std::string path = t.Write("TROV.CFG", "old");
        ASSERT_EQ(::chmod(path.c_str(), k.before), 0);
        mode_t saved = ::umask(k.umask);
        // The error is kept and checked only after the umask is restored, because a failing ASSERT
        // would return at once and leave the changed umask to later tests.
        int error = fs.ReplaceFile(path, "new", FileSystem::WriteAccess::OwnerOnly);
        ::umask(saved);
        ASSERT_EQ(error, 0) << std::oct << k.before;
        EXPECT_EQ(t.Read("TROV.CFG"), "new");
        EXPECT_EQ(StatOf(path).st_mode & 07777, k.after) << std::oct << k.before;
    }
    mode_t saved = ::umask(0);
    int error = fs.ReplaceFile(t.At("new.cfg"), "new", FileSystem::WriteAccess::OwnerOnly);
    ::umask(saved);
    ASSERT_EQ(error, 0);
    // Even with a umask of 0, which blocks nothing, a new file must not be writable by group or
    // others.
    EXPECT_EQ(StatOf(t.At("new.cfg")).st_mode & 07777, 0644u);
}

// The new content comes as a new file: one who has the old file open still
// reads it whole, as it was, and never a mix of the two.
TEST_F(Replacing, AReaderOfTheOldFileStillReadsItWhole) {
    std::string path = t.Write("TROV.CFG", "the old tree, quite a long one");
    // Opened before the replacement, so this descriptor stays with the old file even when its name
    // leads to the new one.
    int reader = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(fs.ReplaceFile(path, "new"), 0);
    char buffer[64] = {};
    ssize_t got = ::pread(reader, buffer, sizeof buffer, 0);
    ::close(reader);
    // A failed read gives -1, which would become a huge length if converted, so it counts as 0
    // bytes.
    EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<std::size_t>(got) : 0),
              "the old tree, quite a long one");
    EXPECT_EQ(t.Read("TROV.CFG"), "new");
}

TEST_F(Replacing, AReplacedFileKeepsItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file away needs root";
    std::string theirs = t.Write("theirs.cfg", "old");
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    ASSERT_EQ(fs.ReplaceFile(theirs, "new"), 0);
    EXPECT_EQ(t.Read("theirs.cfg"), "new");
    EXPECT_EQ(StatOf(theirs).st_uid, 65534u);
    EXPECT_EQ(StatOf(theirs).st_gid, 65534u);
}

TEST_F(Replacing, RefusesWithoutTouchingAnything) {
    ::chmod(t.Write("readonly.txt", "keep").c_str(), 0444);
    t.Write("target.txt", "linked");
    t.Link("link", t.At("target.txt"));
    // The target name must stay unused: writing through this link would create made-through-link,
    // and the comparison of names below would show it.
    t.Link("broken", t.At("made-through-link"));
    t.Dir("dir");
    t.Link("dirlink", t.At("dir"));
    ASSERT_EQ(::mkfifo(t.At("fifo").c_str(), 0644), 0);
    // Making a device usually needs root; where it fails, the case is left out and the rest still
    // runs.
    bool device = ::mknod(t.At("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    struct Case {
        std::string name;
        int error;
    };
    // ELOOP is given for each link, whether it leads to a file, a directory or nothing, so links
    // are judged here by themselves and not by their targets.
    std::vector<Case> cases = {
        {"readonly.txt", EACCES},  // for root too
        {"link", ELOOP},
        {"broken", ELOOP},
        {"dirlink", ELOOP},
        {"dir", EISDIR},
        {"fifo", EPERM},  // and no wait for a reader
        {"", ENOENT},
    };
    if (device) cases.push_back({"null", EPERM});
    auto before = Names(t.Root());
    for (const auto& k : cases) {
        // The empty name is passed on as an empty path, since joining it to the root would give a
        // path to the tree instead.
        std::string path = k.name.empty() ? std::string() : t.At(k.name);
        EXPECT_EQ(fs.ReplaceFile(path, "new content"), k.error) << k.name;
    }
    EXPECT_EQ(Names(t.Root()), before);
    EXPECT_TRUE(std::filesystem::is_empty(t.At("dir")));
    EXPECT_EQ(t.Read("readonly.txt"), "keep");
    EXPECT_EQ(StatOf(t.At("readonly.txt")).st_mode & 0777, 0444u);
    EXPECT_EQ(t.Read("target.txt"), "linked");
    EXPECT_TRUE(S_ISLNK(StatOf(t.At("link")).st_mode));
    EXPECT_TRUE(S_ISFIFO(StatOf(t.At("fifo")).st_mode));
}

// A real small disk: a tmpfs of 300 KiB mounted for the test.
class ReplacingOnAFullDisk : public Replacing {
protected:
    // Skipping in SetUp keeps the test body from running, so without the mount nothing is written
    // to the ordinary disk in its place.
    void SetUp() override {
        if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
    }
    // Must be declared before disk, which uses it as its mount point. Members are destroyed in
    // reverse order and before the base class, so disk goes before the tree that holds the
    // directory.
    std::string dir = t.Dir("disk");
    TestMount disk{dir, "tmpfs", "size=300k"};
};

TEST_F(ReplacingOnAFullDisk, AFailedReplacementKeepsTheOldFileWhole) {
    std::string old(100 << 10, 'o');
    t.Write("disk/TROV.CFG", old);
    ::chmod(t.At("disk/TROV.CFG").c_str(), 0640);
    // The new 250 KiB would fit on the 300 KiB disk alone, but not beside the old 100 KiB. The
    // call fails only because the old file is still kept; emptying it first would have made room
    // and risked its content.
    EXPECT_EQ(fs.ReplaceFile(dir + "/TROV.CFG", std::string(250 << 10, 'n')), ENOSPC);
    EXPECT_EQ(t.Read("disk/TROV.CFG"), old);
    EXPECT_EQ(StatOf(dir + "/TROV.CFG").st_mode & 0777, 0640u);
    EXPECT_EQ(Names(dir), std::vector<std::string>{"TROV.CFG"});
}

TEST_F(ReplacingOnAFullDisk, ANewFileThatDoesNotFitLeavesNothing) {
    // 400 KiB is more than the whole disk, so writing fails part way, and the part already written
    // must be removed again.
    EXPECT_EQ(fs.ReplaceFile(dir + "/list.txt", std::string(400 << 10, 'n')), ENOSPC);
    EXPECT_TRUE(Names(dir).empty());
}
}  // namespace
