/*
 * Checks the table that a scan leaves in the session: which directories get a line, in which
 * order, how the box lines are drawn and what is cut when the table is full. Each test builds
 * directories on the temporary drive, then Scan opens a fresh session there and fills the table,
 * and the helpers read it back as rows, paths or single lines. The helpers look into the session
 * that Scan made, so they must not be called before it.
 */
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "session.h"
#include "test_mount.h"
#include "tree/scan_tree.h"
#include "tree_fixture.h"

namespace {

// ScanTree alone on a temporary drive, without the command loop.
struct ScanTreeTest : ::testing::Test {
    Drive c{"C"};
    // Empty until Scan runs. Declared after the drive, so it is destroyed first and the session
    // never outlives the drive it was opened on.
    std::unique_ptr<Session> s;

    // The session gets no keys, since ScanTree is called directly. The result refers to the table
    // inside the session, so another Scan, which replaces the session, leaves it dangling.
    const std::vector<TreeEntry>& Scan() {
        s = std::make_unique<Session>(c, std::vector<int>{});
        ScanTree(s->App);
        return s->App.Tree.Tree;
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (const TreeEntry& e : s->App.Tree.Tree) rows.push_back(TreeRow(e));
        return rows;
    }
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const TreeEntry& e : s->App.Tree.Tree) paths.push_back(e.TreePath);
        return paths;
    }
    std::string LineOf(const std::string& path) const {
        for (const TreeEntry& e : s->App.Tree.Tree)
            if (e.TreePath == path) return TreeLine(e);
        ADD_FAILURE() << "no line for " << path;
        // ADD_FAILURE records the failure but does not leave the function. The blank line has full
        // width, so a caller's substr(24) still finds its offset instead of throwing.
        return std::string(TreeLineWidth, ' ');
    }
    bool HasPath(const std::string& path) const {
        for (const TreeEntry& e : s->App.Tree.Tree)
            if (e.TreePath == path) return true;
        return false;
    }
};

}  // namespace

TEST_F(ScanTreeTest, ExampleTreeSortedByName) {
    for (const char* dir : {"WORK", "UTIL/ZIP", "DOS", "UTIL/ARC"}) c.MakeDir(dir);
    Scan();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"c:\\|", "├───dos|C:\\DOS", "├───util|C:\\UTIL",
                                                "│   ├───arc|C:\\UTIL\\ARC", "│   └───zip|C:\\UTIL\\ZIP",
                                                "└───work|C:\\WORK"}));
    // Lines count from 1, so this is the root line.
    EXPECT_EQ(s->App.Tree.TreeIndex, 1);
    EXPECT_TRUE(s->StatusShown("reading tree..."));
    EXPECT_EQ(s->StatusLog.back(), "reading tree...");  // a whole tree needs no word
}

// Letters compare as capitals, so the order matches the file list's; names
// that differ only in case keep the order of their bytes.
TEST_F(ScanTreeTest, SubdirectoriesComeInTheOrderOfTheirNamesWhateverTheCase) {
    // Capitals end at Z, 0x5A, so "[" (0x5B) and "_" (0x5F) sort after the names that start with a
    // letter; compared in lower case they would come before them. "10" precedes "9" because names
    // compare character by character, not as numbers. The three spellings of alpha need a host
    // file system that keeps case apart.
    const char* created[] = {"beta",  "_x",    "Zeta", "alpha", "9",     "caf\xc3\xa9",
                             "Gamma", "Alpha", "10",   "delta", "ALPHA", "[b]"};
    for (const char* name : created) c.MakeDir(std::string("top/") + name);
    Scan();
    std::vector<std::string> expected{"", "C:\\top"};
    for (const char* name : {"10", "9", "ALPHA", "Alpha", "alpha", "beta", "caf\xc3\xa9", "delta",
                             "Gamma", "Zeta", "[b]", "_x"})
        expected.push_back(std::string("C:\\top\\") + name);
    EXPECT_EQ(Paths(), expected);
    ExpectTrueBoxLines(s->App.Tree.Tree);
}

TEST_F(ScanTreeTest, DriveWithoutSubdirectoriesIsTheRootLineAlone) {
    c.Write("readme.txt", "a file is not a directory");
    Scan();
    EXPECT_EQ(Rows(), std::vector<std::string>{"c:\\|"});
}

TEST_F(ScanTreeTest, DeepTreeDrawsItsBarsTrue) {
    for (const char* dir : {"a/b/c", "a/b/d", "a/e/f", "g/h/i/j", "g/h/k", "g/l"}) c.MakeDir(dir);
    const std::vector<TreeEntry>& tree = Scan();
    EXPECT_EQ(tree.size(), 13u);
    ExpectTrueBoxLines(tree);
}

TEST_F(ScanTreeTest, OneSubdirectoryIsDrawnAsTheLast) {
    c.MakeDir("only/one");
    Scan();
    EXPECT_EQ(Rows(),
              (std::vector<std::string>{"c:\\|", "└───only|C:\\only", "    └───one|C:\\only\\one"}));
}

TEST_F(ScanTreeTest, HiddenDirectoriesAreIn) {
    c.MakeDir(".config/app");
    Scan();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"c:\\|", "└───.config|C:\\.config",
                                                "    └───app|C:\\.config\\app"}));
}

TEST_F(ScanTreeTest, LinksToDirectoriesAreShownButNotEntered) {
    c.MakeDir("real/sub");
    ASSERT_EQ(::symlink(c.Path("real").c_str(), c.Path("link").c_str()), 0);
    ASSERT_EQ(::symlink(".", c.Path("real/loop").c_str()), 0);  // a loop back to itself
    ASSERT_EQ(::symlink("missing", c.Path("dangling").c_str()), 0);
    c.Write("file.txt", "");
    ASSERT_EQ(::symlink("file.txt", c.Path("tofile").c_str()), 0);
    const std::vector<TreeEntry>& tree = Scan();
    EXPECT_TRUE(HasPath("C:\\link"));
    EXPECT_TRUE(HasPath("C:\\real\\sub"));
    EXPECT_TRUE(HasPath("C:\\real\\loop"));
    // dangling leads nowhere and tofile leads to a file, so neither counts as a directory.
    // Entering link would add link\sub, and entering loop would find real again at every level
    // without end.
    EXPECT_EQ(tree.size(), 5u) << "only root, link, real, real\\sub and real\\loop";
    ExpectTrueBoxLines(tree);
}

TEST_F(ScanTreeTest, SystemDirectoriesAreLeftOut) {
    c.MakeDir("proc");
    c.MakeDir("home/ann");
    TestMount proc(c.Path("proc"), "proc");
    if (!proc.Mounted()) GTEST_SKIP() << proc.Reason();
    Scan();
    EXPECT_EQ(Rows(),
              (std::vector<std::string>{"c:\\|", "└───home|C:\\home", "    └───ann|C:\\home\\ann"}));
}

TEST_F(ScanTreeTest, DirectoryThatCannotBeListedIsALeaf) {
    // scripts/test-unprivileged runs this test as nobody when the suite runs as root.
    if (::geteuid() == 0) GTEST_SKIP() << "root lists every directory";
    c.MakeDir("locked/inside");
    c.MakeDir("open/inside");
    // Set last, because mode 0 would also stop the test from creating inside. The parent stays
    // readable, so locked still gets a line of its own.
    c.SetMode("locked", 0);
    Scan();
    EXPECT_TRUE(HasPath("C:\\locked"));
    EXPECT_FALSE(HasPath("C:\\locked\\inside"));
    EXPECT_TRUE(HasPath("C:\\open\\inside"));
}

TEST_F(ScanTreeTest, LongNamesCutInTheLineAndWholeInThePath) {
    c.MakeDir("Proj/a/b/c/d/LongNameHere");
    c.MakeDir("Proj/averylongname.markdown");
    Scan();
    EXPECT_TRUE(HasPath("C:\\Proj\\a\\b\\c\\d\\LongNameHere"));
    // Depth 6 puts the connector at column 4 * 5 = 20 and the name at 24, which leaves 35 - 24 =
    // 11 of the 12 letters.
    EXPECT_EQ(LineOf("C:\\Proj\\a\\b\\c\\d\\LongNameHere").substr(24), "longnameher");
    EXPECT_EQ(LineOf("C:\\Proj").substr(0, 8), Cp437::FromUtf8("└───proj"));
    EXPECT_EQ(LineOf("C:\\Proj\\averylongname.markdown").substr(8, 12), "averylo~.mar");
    EXPECT_EQ(s->App.Tree.Tree.size(), 8u);
    ExpectTrueBoxLines(s->App.Tree.Tree);
}

// DOS paths are measured in bytes: "C:\" and the outer name take 43 of the 80.
TEST_F(ScanTreeTest, OnlyADirectoryWhosePathWouldNotFitIsLeftOut) {
    std::string outer(40, 'o');
    std::string fits(36, 'a');  // C:\o...\a... is exactly 80 long
    std::string tooLong(37, 'b');
    std::string cyrillic;  // 19 letters, 38 bytes
    // Counted in letters the path would be 44 + 19 = 63 long and fit; in bytes it is 44 + 38 = 82.
    for (int i = 0; i < 19; ++i) cyrillic += "\xd0\xa4";
    for (const std::string& dir :
         {std::string("src"), std::string("docs"), fits + "/x", tooLong + "/below", cyrillic})
        c.MakeDir(outer + "/" + dir);
    Scan();
    std::string in = "C:\\" + outer + "\\";
    // The x below the 80-byte path would not fit, so its parent stays as a leaf. docs and src show
    // that a name too long does not drop its siblings.
    EXPECT_EQ(Paths(),
              (std::vector<std::string>{"", "C:\\" + outer, in + fits, in + "docs", in + "src"}));
    ExpectTrueBoxLines(s->App.Tree.Tree);
}

TEST_F(ScanTreeTest, TreeTooDeepForTheTableLosesItsDeepestLevels) {
    MakeUniformTree(c.Root(), 7, 4);  // 2,800 directories: 7, 49, 343 and 2,401 a level
    const std::vector<TreeEntry>& tree = Scan();
    // The third level would bring the table to 57 + 343 = 400 lines, more than MaxTreeLines, so it
    // goes as a whole.
    EXPECT_EQ(tree.size(), 1u + 7 + 49);
    std::vector<int> perLevel(5, 0);
    for (const TreeEntry& e : tree) ++perLevel[static_cast<std::size_t>(DepthOf(e))];
    EXPECT_EQ(perLevel, (std::vector<int>{1, 7, 49, 0, 0}));
    ExpectTrueBoxLines(tree);
    EXPECT_EQ(s->App.Tree.Shortened, "tree shortened to 2 levels");
    // Levels complete: every directory of the first two levels is there.
    for (const std::string& top : HostOrder(c.Root()))
        for (const std::string& below : HostOrder(c.Path(top)))
            EXPECT_TRUE(HasPath("C:\\" + top + "\\" + below)) << top << "/" << below;
}

TEST_F(ScanTreeTest, TooManyRootDirectoriesKeepTheFirstByName) {
    for (int i = 0; i < 300; ++i) c.MakeDir("dir" + std::to_string(i) + "/below");
    const std::vector<TreeEntry>& tree = Scan();
    // Here even the first level is too big, so the cut falls inside it: the root line and 249
    // directories, with no "below" among them. The loop further down indexes order by line and
    // relies on this size.
    ASSERT_EQ(tree.size(), static_cast<std::size_t>(MaxTreeLines));
    std::vector<std::string> order = HostOrder(c.Root());
    std::sort(order.begin(), order.end());  // "dir0", "dir1", "dir10", "dir100", ...
    for (std::size_t i = 1; i < tree.size(); ++i) EXPECT_EQ(tree[i].TreePath, "C:\\" + order[i - 1]);
    ExpectTrueBoxLines(tree);
    EXPECT_EQ(s->App.Tree.Shortened, "tree shortened to 249 of 300 directories");
}

TEST_F(ScanTreeTest, TreeThatFillsTheTableExactlyIsWhole) {
    for (int i = 0; i < 83; ++i) c.MakeDir("d" + std::to_string(i) + "/a");
    for (int i = 0; i < 83; ++i) c.MakeDir("d" + std::to_string(i) + "/b");
    const std::vector<TreeEntry>& tree = Scan();  // 1 + 83 + 166 lines
    EXPECT_EQ(tree.size(), static_cast<std::size_t>(MaxTreeLines));
    // A table of exactly MaxTreeLines lines is not cut, so there is nothing to report.
    EXPECT_EQ(s->App.Tree.Shortened, "");
    ExpectTrueBoxLines(tree);
}

TEST_F(ScanTreeTest, ScanningTwiceGivesTheSameTable) {
    for (const char* dir : {"Alpha/Beta/Gamma", "Alpha/Delta", "averylongname.markdown/x", "z"})
        c.MakeDir(dir);
    Scan();
    // A copy, because the second scan fills the same table; a reference would compare the table
    // with itself.
    std::vector<TreeEntry> first = s->App.Tree.Tree;
    // Moved off the root line so that the last check can see the scan set it back.
    s->App.Tree.TreeIndex = 3;
    ScanTree(s->App);
    ASSERT_EQ(s->App.Tree.Tree.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(TreeLine(s->App.Tree.Tree[i]), TreeLine(first[i]));
        EXPECT_EQ(s->App.Tree.Tree[i].TreePath, first[i].TreePath);
    }
    EXPECT_EQ(s->App.Tree.TreeIndex, 1);
}
