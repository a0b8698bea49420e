/*
 * DeleteFile and RenameFile work on real files below two drive roots in one temporary tree. They
 * are judged by the errno value they return, 0 for success, and by what is on the disk afterwards,
 * since a refusal must leave the files as they were.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/file_system.h"
#include "temp_tree.h"

namespace {
class Changing : public ::testing::Test {
protected:
    TempTree t;
    // The tree has to be declared before fs, whose initializer creates both root directories in
    // it.
    FileSystem fs{{{'C', t.Dir("C")}, {'D', t.Dir("D")}}, t.At("C")};
};

TEST_F(Changing, DeleteRemovesFilesAndLinksButNeverReadOnlyFiles) {
    t.Write("C/a.txt", "a");
    ::chmod(t.Write("C/ro.txt", "r").c_str(), 0444);
    t.Link("C/to-ro", t.At("C/ro.txt"));
    t.Link("C/dangling", t.At("C/gone"));
    t.Link("C/to-a", t.At("C/a.txt"));
    t.Dir("C/sub");
    struct Case {
        std::string name;
        int error;
        bool stays;
    };
    const Case cases[] = {
        {"to-a", 0, false},                                 // the link goes, its file stays
        {"a.txt", 0, false},     {"ro.txt", EACCES, true},  // for root too
        {"to-ro", EACCES, true},                            // listed as what it points to: read-only
        {"dangling", 0, false},  {"sub", EISDIR, true},    {"missing", ENOENT, false},
    };
    // The cases run in table order on the same files: "to-a" goes before "a.txt", so deleting the
    // file with 0 proves that removing the link left it there.
    for (const auto& k : cases) {
        EXPECT_EQ(fs.DeleteFile(t.At("C/" + k.name)), k.error) << k.name;
        EXPECT_EQ(t.Has("C/" + k.name), k.stays) << k.name;
    }
    EXPECT_EQ(t.Read("C/ro.txt"), "r");
}

TEST_F(Changing, RenameNeverReplaces) {
    t.Write("C/a.txt", "a");
    t.Write("C/b.txt", "b");
    EXPECT_EQ(fs.RenameFile(t.At("C/a.txt"), t.At("C/b.txt")), EEXIST);
    EXPECT_EQ(fs.RenameFile(t.At("C/a.txt"), t.At("C/a.txt")), EEXIST);
    EXPECT_EQ(t.Read("C/a.txt"), "a");
    EXPECT_EQ(t.Read("C/b.txt"), "b");
    t.Link("C/dangling", t.At("C/gone"));
    // The link's target does not exist, but the link itself does, and a rename would silently
    // replace it.
    EXPECT_EQ(fs.RenameFile(t.At("C/a.txt"), t.At("C/dangling")), EEXIST);
}

TEST_F(Changing, RenameMovesWithinADriveOnly) {
    t.Write("C/a.txt", "a");
    ::chmod(t.Write("C/ro.txt", "r").c_str(), 0444);
    t.Dir("C/temp");
    ASSERT_EQ(fs.RenameFile(t.At("C/a.txt"), t.At("C/temp/new.txt")), 0);
    EXPECT_EQ(t.Read("C/temp/new.txt"), "a");
    EXPECT_FALSE(t.Has("C/a.txt"));
    EXPECT_EQ(fs.RenameFile(t.At("C/ro.txt"), t.At("C/RO.TXT")), 0);  // no data changes
    // Both drives are directories of one tree, so the refusal follows from the drive roots and not
    // from a border between file systems.
    EXPECT_EQ(fs.RenameFile(t.At("C/RO.TXT"), t.At("D/ro.txt")), EXDEV);
    EXPECT_TRUE(t.Has("C/RO.TXT"));
    EXPECT_EQ(fs.RenameFile(t.At("C/missing"), t.At("C/x")), ENOENT);
    EXPECT_EQ(fs.RenameFile(t.At("C/RO.TXT"), t.At("C/nodir/x")), ENOENT);
}
}  // namespace
