/*
 * Stores bookmarks for real files and reads them back, checking which file a bookmark belongs to,
 * when it lapses and what a failed write leaves behind. StoreBookmark and StoredBookmark are
 * called through the fixture, with the store in a state directory apart from the drive that holds
 * the files. Some tests also decode the store file themselves, because a lapsed bookmark can still
 * be in it though a lookup gives 0. The tests of changed files depend on the order of steps: date
 * the file, store, wait for the clock, then change it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "drive.h"
#include "state_home.h"
#include "test_mount.h"
#include "platform/file_identity.h"
#include "viewer/bookmark_list.h"
#include "viewer/bookmark_store.h"

namespace {

struct BookmarkStoreTest : ::testing::Test {
    StateHome state;
    Drive drive;
    FileSystem files{{{'C', drive.Root()}}, drive.Root()};

    // Gives the number of lines above the window, or 0 when the file has no valid bookmark.
    std::int64_t Stored(const std::string& name) { return StoredBookmark(files, drive.Path(name)); }
    // Gives 0 on success and otherwise an errno value, which the failure tests compare.
    int Store(const std::string& name, std::int64_t lines) {
        return StoreBookmark(files, drive.Path(name), lines);
    }
    // Entries are kept under the resolved path, so a test must resolve a name before comparing it
    // with one.
    std::string Real(const std::string& name) const {
        std::string real;
        EXPECT_EQ(RealPathOf(drive.Path(name), real), 0) << name;
        return real;
    }
    // Reads the store without comparing entries with their files, so bookmarks of files gone or
    // changed show up here.
    std::vector<BookmarkEntry> Entries() const {
        return DecodeBookmarks(ReadWholeFile(state.Path("bookmarks")));
    }
    // File times come from a clock that ticks in steps of some milliseconds;
    // a change must fall into a later step to be told from the one before.
    static void WaitForTheClockPast(const timespec& time) {
        // Starts at zero, but the loop reads the clock before its first comparison. An equal time
        // keeps it waiting, since a change in the same step would get the same stamp.
        timespec now{};
        do {
            ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        } while (now.tv_sec < time.tv_sec || (now.tv_sec == time.tv_sec && now.tv_nsec <= time.tv_nsec));
    }
    // Sets the time of last change back to what it was, as `touch -r` would.
    void PutTimeBack(const std::string& name, const struct stat& before) {
        // This restores the times of access and of last modification. The call itself moves the
        // inode's change time to now, and that one cannot be set back this way.
        timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, drive.Path(name).c_str(), times, 0), 0);
    }
};

TEST_F(BookmarkStoreTest, KeptApartFromTheFileInAPrivateDirectory) {
    drive.Write("numbers.csv", "10000,20000\n");
    EXPECT_EQ(Stored("numbers.csv"), 0);
    // Must come before the first Store, which makes the directory.
    EXPECT_FALSE(state.Dir().Exists("state")) << "reading makes nothing";
    ASSERT_EQ(Store("numbers.csv", 24), 0);
    EXPECT_EQ(drive.Read("numbers.csv"), "10000,20000\n");
    EXPECT_EQ(Stored("numbers.csv"), 24);
    struct stat info {};
    ASSERT_EQ(::stat(state.Path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    std::vector<BookmarkEntry> entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].RealPath, Real("numbers.csv"));
    EXPECT_EQ(entries[0].Lines, 24);
}

TEST_F(BookmarkStoreTest, OnlyThisVeryFileHasTheBookmark) {
    drive.Write("a.txt", "same\n");
    drive.Write("b.txt", "same\n");
    // The target is relative to the directory of the link, so it leads to the a.txt beside it.
    ASSERT_EQ(::symlink("a.txt", drive.Path("link.txt").c_str()), 0);
    ASSERT_EQ(Store("a.txt", 5), 0);
    EXPECT_EQ(Stored("b.txt"), 0) << "another file with the same text";
    EXPECT_EQ(Stored("link.txt"), 5) << "a link leads to the file itself";
    ASSERT_EQ(Store("link.txt", 6), 0);
    EXPECT_EQ(Stored("a.txt"), 6) << "one bookmark per file, the newest";
    EXPECT_EQ(Entries().size(), 1u);
    // Storing 0 removes the entry, as the empty list below shows, instead of writing one with no
    // lines.
    ASSERT_EQ(Store("a.txt", 0), 0);
    EXPECT_EQ(Stored("a.txt"), 0) << "the first line at the top is no bookmark";
    EXPECT_TRUE(Entries().empty());
}

TEST_F(BookmarkStoreTest, AChangedFileHasNoBookmark) {
    struct Case {
        const char* why;
        std::string content;
        bool timeSetBack;
    } cases[] = {
        {"longer", "line 1\nline 2\nline 3\n", false},
        {"the same size, new text", "LINE 1\nLINE 2\n", false},
        {"the same size, the old time set back", "LINE 1\nLINE 2\n", true},
    };
    for (const Case& c : cases) {
        drive.Write("f.txt", "line 1\nline 2\n");
        // Dated in the past, so that a rewrite gets another time of last change.
        drive.Touch("f.txt", "2020-01-01 12:00:00");
        // Stored after the file is dated, because dating it changes the inode too and would make
        // the bookmark lapse before the rewrite.
        ASSERT_EQ(Store("f.txt", 1), 0);
        ASSERT_EQ(Stored("f.txt"), 1) << c.why;
        struct stat before {};
        ASSERT_EQ(::stat(drive.Path("f.txt").c_str(), &before), 0);
        // The change time is the one to get past: with the size the same and the old modification
        // time put back, it is what still tells the third case apart.
        WaitForTheClockPast(before.st_ctim);
        drive.Write("f.txt", c.content);
        if (c.timeSetBack) PutTimeBack("f.txt", before);
        EXPECT_EQ(Stored("f.txt"), 0) << c.why;
    }
}

TEST_F(BookmarkStoreTest, WritingDropsTheBookmarksOfFilesGoneOrChanged) {
    for (const char* name : {"kept.txt", "gone.txt", "changed.txt", "replaced.txt", "new.txt"})
        drive.Write(name, "text\n");
    for (const char* name : {"kept.txt", "gone.txt", "changed.txt", "replaced.txt"})
        ASSERT_EQ(Store(name, 3), 0);
    ASSERT_EQ(::unlink(drive.Path("gone.txt").c_str()), 0);
    drive.Write("changed.txt", "other text\n");
    drive.Write("replaced.tmp", "text\n");
    // The new file has the same name, text and size as the old one; the rename brings another
    // inode under that name.
    ASSERT_EQ(::rename(drive.Path("replaced.tmp").c_str(), drive.Path("replaced.txt").c_str()), 0);
    ASSERT_EQ(Entries().size(), 4u) << "nothing is dropped until the store is written";
    ASSERT_EQ(Store("new.txt", 9), 0);
    std::vector<BookmarkEntry> entries = Entries();
    // The survivor keeps its place and the new entry goes to the end, so the list runs from oldest
    // to newest.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].RealPath, Real("kept.txt"));
    EXPECT_EQ(entries[1].RealPath, Real("new.txt"));
}

TEST_F(BookmarkStoreTest, ANameWithALineFeedIsANameLikeAnyOther) {
    // After its first line feed the name reads like the number line of an entry with a path below
    // it. A decoder that split the store at line feeds could take it for a bookmark of another
    // file.
    std::string odd = "a\n3 1 2 3 4 5 6\n/etc/passwd";
    drive.Write(odd, "text\n");
    drive.Write("plain", "text\n");
    ASSERT_EQ(Store(odd, 2), 0);
    ASSERT_EQ(Store("plain", 4), 0);
    EXPECT_EQ(Stored(odd), 2);
    EXPECT_EQ(Stored("plain"), 4);
    std::vector<BookmarkEntry> entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].RealPath, Real(odd));
}

// The oldest bookmarks make room, so the store stays one small file.
TEST_F(BookmarkStoreTest, TheOldestGoWhenTheStoreGrowsTooBig) {
    std::vector<BookmarkEntry> entries;
    for (int i = 0; i < 1400; ++i) {
        std::string name = std::to_string(i) + std::string(200, 'n');
        // The files must exist and match their identities, because a write drops the entries of
        // files gone or changed. Otherwise old entries would vanish for that reason and not for
        // want of room.
        drive.Write(name, "text\n");
        // The lines are the index plus one, so file 1399 is expected to give 1400 below.
        BookmarkEntry entry{Real(name), {}, i + 1};
        ASSERT_EQ(IdentifyFile(entry.RealPath, entry.Identity), 0);
        entries.push_back(entry);
    }
    // ReplaceFile below needs the directory to be there; the entry stored here is overwritten by
    // the full list.
    ASSERT_EQ(Store("0" + std::string(200, 'n'), 1), 0) << "the state directory is made";
    std::string full = EncodeBookmarks(entries);
    // The names alone come to 1400 * 200 = 280000 bytes, more than the 262144 of the limit.
    ASSERT_GT(full.size(), 256u * 1024) << "the fixture must overflow the store";
    ASSERT_EQ(files.ReplaceFile(state.Path("bookmarks"), full), 0);
    drive.Write("last.txt", "text\n");
    ASSERT_EQ(Store("last.txt", 77), 0);
    EXPECT_LE(ReadWholeFile(state.Path("bookmarks")).size(), 256u * 1024);
    EXPECT_EQ(Stored("last.txt"), 77);
    EXPECT_EQ(Stored("1399" + std::string(200, 'n')), 1400) << "a newer one is kept";
    EXPECT_EQ(Stored("1" + std::string(200, 'n')), 0) << "an old one made room";
}

TEST_F(BookmarkStoreTest, FailuresLeaveTheOldStoreAsItWas) {
    drive.Write("a.txt", "text\n");
    drive.Write("b.txt", "text\n");
    ASSERT_EQ(Store("a.txt", 3), 0);
    std::string before = ReadWholeFile(state.Path("bookmarks"));
    EXPECT_EQ(Store("missing.txt", 3), ENOENT);
    ASSERT_EQ(::chmod(state.Path("bookmarks").c_str(), 0400), 0);
    EXPECT_EQ(Store("b.txt", 5), EACCES) << "a read-only store is not replaced";
    // Writable again for the rest of the test; the comparison that follows shows that neither
    // failed call touched the content.
    ASSERT_EQ(::chmod(state.Path("bookmarks").c_str(), 0600), 0);
    EXPECT_EQ(ReadWholeFile(state.Path("bookmarks")), before);
    EXPECT_EQ(Stored("a.txt"), 3);

    // A store too big to read is not replaced by one that lost its bookmarks.
    std::string huge = before + std::string(2 << 20, 'x');
    // The text starts with a sound entry and goes on with 2 MiB of filler. Decoding the part that
    // fits and writing it back would lose the rest, so the whole file must stay byte for byte.
    ASSERT_EQ(files.ReplaceFile(state.Path("bookmarks"), huge), 0);
    EXPECT_EQ(Store("b.txt", 5), EFBIG);
    EXPECT_EQ(ReadWholeFile(state.Path("bookmarks")), huge);
}

TEST_F(BookmarkStoreTest, AFullDiskKeepsTheOldStore) {
    drive.Write("a.txt", "text\n");
    drive.Write("b.txt", "text\n");
    // The mount point has to exist before the disk is mounted on it.
    state.Dir().MakeDir("state/trov");
    TestMount disk{state.Path(), "tmpfs", "size=64k,mode=0700"};
    // Mounting may be refused where the tests run, and then the test is skipped, not failed.
    if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
    // Stored after mounting, so that this entry lies on the small disk; the filler of 128 KiB is
    // twice what that disk holds.
    ASSERT_EQ(Store("a.txt", 3), 0);
    std::string before = ReadWholeFile(state.Path("bookmarks"));
    // Fills the disk: the write stops where the room ends.
    state.Dir().Write("state/trov/filler", std::string(128 * 1024, 'x'));
    EXPECT_EQ(Store("b.txt", 5), ENOSPC);
    EXPECT_EQ(ReadWholeFile(state.Path("bookmarks")), before);
    EXPECT_EQ(Stored("a.txt"), 3);
}

TEST_F(BookmarkStoreTest, AStateDirectoryThatIsALinkIsNotUsed) {
    drive.Write("a.txt", "text\n");
    // Just the parent is made, so the name of the state directory is still free for the link.
    state.Dir().MakeDir("state");
    state.Dir().MakeDir("elsewhere");
    ASSERT_EQ(::symlink(state.Dir().Path("elsewhere").c_str(), state.Path().c_str()), 0);
    EXPECT_EQ(Store("a.txt", 3), ELOOP);
    // The error alone would not show whether something was written through the link first.
    EXPECT_FALSE(state.Dir().Exists("elsewhere/bookmarks"));
}

}  // namespace
