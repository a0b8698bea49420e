/*
 * Plays the m command through whole sessions: the tagged files are copied to a target, their
 * sources deleted and a count shown. The rule under test is that a source goes only when its own
 * file has arrived, so a declined or failed file stays where it was. The DiskFull fixture repeats
 * this on a small mounted file system, for c as well as m, where the work has to stop at the first
 * file that does not fit.
 */
#include <filesystem>
#include <memory>

#include "fileops_fixture.h"
#include "platform/key_codes.h"

TEST(MoveCommand, MovesTheTaggedFiles) {
    Drive c;
    c.Write("a.txt", "1");
    c.Write("b.txt", "2");
    c.Touch("a.txt", "1999-12-31 23:59:58");
    // Read before the run, as the source is gone afterwards; the moved file must carry the same
    // time and not that of the move.
    std::time_t stamp = ChangeTime(c.Path("a.txt"));
    c.MakeDir("out");
    Session s(c, Keys({" ", "m", "out", Key::Enter}));
    s.Run();
    EXPECT_EQ(c.Read("out/a.txt"), "1");
    EXPECT_FALSE(c.Exists("a.txt"));
    EXPECT_EQ(c.Read("b.txt"), "2");
    EXPECT_EQ(ChangeTime(c.Path("out/a.txt")), stamp);
    EXPECT_TRUE(s.StatusShown("copying: a.txt to out\\a.txt"));
    EXPECT_TRUE(s.StatusShown(" 1 file(s) moved"));
    EXPECT_EQ(s.App.List.FileCount(), 1);
}

TEST(MoveCommand, MovesToAnotherDrive) {
    Drive c("C"), d("D");
    c.Write("a.txt", "1");
    d.MakeDir("in");
    Session s({&c, &d}, Keys({" ", "M", "d:\\in", Key::Enter}));
    s.Run();
    EXPECT_EQ(d.Read("in/a.txt"), "1");
    EXPECT_FALSE(c.Exists("a.txt"));
    // The target is remembered as it was typed, without the backslash needed to join a file name
    // to it.
    EXPECT_EQ(s.App.Copy.LastTarget, "d:\\in");
}

TEST(MoveCommand, DeclinedFileStaysWhereItWas) {
    Drive c;
    c.Write("a.txt", "1");
    c.Write("b.txt", "2");
    c.Write("c.txt", "3");
    c.Write("out/b.txt", "old");
    // The files go in list order and only b.txt exists in out, so the single n answers for it and
    // c.txt still moves.
    Session s(c, Keys({"a", "m", "out", Key::Enter, "n"}));
    s.Run();
    EXPECT_TRUE(s.StatusShown(" 2 file(s) moved"));
    EXPECT_EQ(c.Read("b.txt"), "2");
    EXPECT_EQ(c.Read("out/b.txt"), "old");
    EXPECT_FALSE(c.Exists("a.txt"));
    EXPECT_FALSE(c.Exists("c.txt"));
}

TEST(MoveCommand, ReadOnlySourceIsCopiedAndStaysWithoutAWord) {
    Drive c;
    c.Write("a.txt", "1");
    c.SetMode("a.txt", 0444);
    c.MakeDir("out");
    Session s(c, Keys({" ", "m", "out", Key::Enter}));
    s.Run();
    EXPECT_EQ(c.Read("out/a.txt"), "1");
    EXPECT_EQ(c.Read("a.txt"), "1");
    // The count follows the copies made, not the sources removed, so it says 1 although a.txt is
    // still there.
    EXPECT_TRUE(s.StatusShown(" 1 file(s) moved"));
}

TEST(MoveCommand, FailedCopyKeepsItsSource) {
    Drive c;
    c.Write("a.txt", "new");
    c.Write("out/a.txt", "old");
    c.SetMode("out/a.txt", 0444);
    Session s(c, Keys({" ", "m", "out", Key::Enter, "y"}));
    s.Run();
    // The y allows the overwrite, but the target is read-only; 75 is the number for EACCES and
    // EPERM.
    EXPECT_TRUE(s.StatusShown(ErrorText(75)));
    EXPECT_EQ(c.Read("a.txt"), "new");
    EXPECT_EQ(c.Read("out/a.txt"), "old");
}

TEST(MoveCommand, LastFilesGoneLeavesAnEmptyDirectory) {
    Drive c;
    c.Write("a.txt", "1");
    c.Write("b.txt", "2");
    c.MakeDir("out");
    Session s(c, Keys({Key::Down, "a", "m", "out", Key::Enter}));
    s.Run();
    EXPECT_TRUE(s.App.List.NoFiles);
    // Down had moved the cursor to the second entry; it must return to 1 even when no entry is
    // left.
    EXPECT_EQ(s.App.List.CursorIndex, 1);
    EXPECT_TRUE(c.Exists("out/b.txt"));
}

// Five files of 150,000 bytes on a file system of 400 KB: two fit, the third does not.
class DiskFull : public ::testing::Test {
protected:
    void SetUp() override {
        disk_ = std::make_unique<SmallDisk>(c, "small", "400k");
        // A skip in SetUp also keeps the test body from running, so the tests below can rely on
        // the mount.
        if (!disk_->Mounted()) GTEST_SKIP() << disk_->Reason();
        // Each file is filled with its own digit, so a copy under the wrong name would show in its
        // contents.
        for (int i = 1; i <= 5; ++i) c.Write(Name(i), std::string(150000, static_cast<char>('0' + i)));
    }
    static std::string Name(int i) { return "f" + std::to_string(i) + ".dat"; }
    std::size_t FilesOnSmallDisk() const {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(c.Path("small")))
            ++count;
        return count;
    }

    // disk_ must stay declared after c: members are destroyed in reverse order, so the small disk
    // goes before the drive it is mounted in.
    Drive c;
    std::unique_ptr<SmallDisk> disk_;
};

TEST_F(DiskFull, CopyStopsAtTheFileThatDoesNotFit) {
    // 400 KB are 409,600 bytes. After two files about 109,600 are left, too few for the third, and
    // f4.dat and f5.dat are not tried.
    Session s(c, Keys({"a", "c", "small", Key::Enter}));
    s.Run();
    EXPECT_TRUE(s.StatusShown(ErrorText(61)));
    EXPECT_TRUE(s.StatusShown(" 2 file(s) copied"));
    EXPECT_EQ(c.Read("small/f1.dat"), c.Read("f1.dat"));
    EXPECT_EQ(c.Read("small/f2.dat"), c.Read("f2.dat"));
    EXPECT_FALSE(c.Exists("small/f3.dat"));
    EXPECT_FALSE(c.Exists("small/f4.dat"));
    EXPECT_EQ(FilesOnSmallDisk(), 2U) << "no partly written file is left behind";
}

TEST_F(DiskFull, MoveKeepsTheSourceThatDidNotFit) {
    Session s(c, Keys({"a", "m", "small", Key::Enter}));
    s.Run();
    EXPECT_TRUE(s.StatusShown(ErrorText(61)));
    EXPECT_TRUE(s.StatusShown(" 2 file(s) moved"));
    EXPECT_FALSE(c.Exists("f1.dat"));
    EXPECT_FALSE(c.Exists("f2.dat"));
    EXPECT_EQ(c.Read("f3.dat"), std::string(150000, '3'));
    EXPECT_TRUE(c.Exists("f4.dat"));
    EXPECT_TRUE(c.Exists("f5.dat"));
    EXPECT_EQ(c.Read("small/f2.dat"), std::string(150000, '2'));
    EXPECT_FALSE(c.Exists("small/f3.dat"));
    EXPECT_EQ(FilesOnSmallDisk(), 2U);
}

TEST_F(DiskFull, ReplacingAFileThatNoLongerFitsKeepsTheOldOne) {
    c.Write("small/f3.dat", "old");
    // f1.dat and f2.dat go in without a question, and y answers for f3.dat. Its old contents must
    // outlast the failure, so they cannot be cut before the new file is complete.
    Session s(c, Keys({"a", "c", "small", Key::Enter, "y"}));
    s.Run();
    EXPECT_TRUE(s.StatusShown(ErrorText(61)));
    EXPECT_EQ(c.Read("small/f3.dat"), "old");
    // These are f1.dat, f2.dat and the old f3.dat; a fourth would be a leftover of the failed
    // copy.
    EXPECT_EQ(FilesOnSmallDisk(), 3U);
}
