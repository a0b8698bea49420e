/*
 * Checks what Ownership reports about a file: whether it belongs to the user or to root, and
 * whether its group or others may write it. Each test sets modes or owners on real files in a
 * temporary tree and compares the filled FileOwnership. Links are judged by their target
 * throughout.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_system.h"
#include "temp_tree.h"

namespace {
class Owners : public ::testing::Test {
protected:
    TempTree t;
    FileSystem fs{{{'C', t.Root()}}, t.Root()};
};

TEST_F(Owners, TellWhoMayWriteTheFile) {
    struct Case {
        mode_t mode;
        bool group, others;
    };
    // Only the write bits matter: 0646 lets others write but not the group, and 0620 the reverse.
    const Case cases[] = {
        {0644, false, false}, {0444, false, false}, {0664, true, false},
        {0646, false, true},  {0666, true, true},   {0620, true, false},
    };
    std::string path = t.Write("TROV.CFG", "EDIT,\r\n");
    for (const auto& k : cases) {
        ASSERT_EQ(::chmod(path.c_str(), k.mode), 0);
        FileOwnership owner;
        ASSERT_EQ(fs.Ownership(path, owner), 0);
        EXPECT_TRUE(owner.OwnedByUser) << std::oct << k.mode;
        // The test made the file itself, so root owns it exactly when the test runs as root.
        EXPECT_EQ(owner.OwnedByRoot, ::geteuid() == 0) << std::oct << k.mode;
        EXPECT_EQ(owner.GroupMayWrite, k.group) << std::oct << k.mode;
        EXPECT_EQ(owner.OthersMayWrite, k.others) << std::oct << k.mode;
    }
}

// The file read through a link is the one it leads to; the link's own mode
// (always 0777) must not make every linked file look open to all.
TEST_F(Owners, ALinkIsJudgedByTheFileItLeadsTo) {
    ::chmod(t.Write("safe.cfg", "x").c_str(), 0644);
    ::chmod(t.Write("open.cfg", "x").c_str(), 0666);
    t.Link("tosafe", t.At("safe.cfg"));
    t.Link("toopen", t.At("open.cfg"));
    t.Link("broken", t.At("nowhere"));
    FileOwnership owner;
    ASSERT_EQ(fs.Ownership(t.At("tosafe"), owner), 0);
    EXPECT_FALSE(owner.GroupMayWrite);
    EXPECT_FALSE(owner.OthersMayWrite);
    ASSERT_EQ(fs.Ownership(t.At("toopen"), owner), 0);
    EXPECT_TRUE(owner.OthersMayWrite);
    EXPECT_EQ(fs.Ownership(t.At("broken"), owner), ENOENT);
    // The earlier calls filled the same object, so this checks that a failed call does not leave
    // an old claim of ownership behind.
    EXPECT_FALSE(owner.OwnedByUser);
}

TEST_F(Owners, AnotherUsersFileIsNotTheUsersNorRoots) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file away needs root";
    std::string theirs = t.Write("theirs.cfg", "x");
    // Any id other than that of root, who runs this test, would serve.
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    t.Link("mylink", theirs);
    // The link was made by root and not given away, so judging the link instead of its target
    // would wrongly report root as the owner.
    for (const std::string& path : {theirs, t.At("mylink")}) {
        FileOwnership owner;
        ASSERT_EQ(fs.Ownership(path, owner), 0);
        EXPECT_FALSE(owner.OwnedByUser) << path;
        EXPECT_FALSE(owner.OwnedByRoot) << path;
    }
}
}  // namespace
