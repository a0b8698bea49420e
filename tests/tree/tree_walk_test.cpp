/*
 * Walks directories made on a test drive with WalkTree and checks how many levels are kept when
 * the lines must fit a limit, and what a failed listing does to the result. The fixture hands
 * WalkTree the platform's listing through a lister that notes the directories asked for, so a test
 * can check the reading done as well as the items returned. Where the finished rows matter, the
 * items go on to BuildTreeTable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "drive.h"
#include "platform/drive_map.h"
#include "platform/file_system.h"
#include "tree/tree_walk.h"
#include "tree_fixture.h"

namespace {

// The platform's own listing, noting which directories were read.
struct CountingLister {
    FileSystem& Files;
    std::string Root;
    std::vector<std::string> Listed;  // below the root, "" for the root itself

    // The function returned holds this object's address, so the lister must outlive the walk. A
    // directory is noted before it is read, so one whose listing fails is counted too.
    SubdirectoryLister Lister() {
        return [this](const std::string& dir, std::vector<SubdirectoryEntry>& found) {
            Listed.push_back(HostPath::Below(dir, Root));
            return Files.ListSubdirectories(dir, found);
        };
    }
    std::map<int, int> ListedPerDepth() const {
        // The depth is the number of slashes plus one, with the root as 0: "a" is at 1 and "a/b/c"
        // at 3.
        std::map<int, int> perDepth;
        for (const std::string& dir : Listed)
            ++perDepth[dir.empty() ? 0 : 1 + static_cast<int>(std::count(dir.begin(), dir.end(), '/'))];
        return perDepth;
    }
};

// The order of the members matters: files needs the root of c, and lister refers to files.
struct TreeWalkTest : ::testing::Test {
    Drive c{"C"};
    FileSystem files{{{'C', c.Root()}}, c.Root()};
    CountingLister lister{files, c.Root(), {}};
};

}  // namespace

TEST_F(TreeWalkTest, BigTreeIsReadOnlyAsDeepAsTheTableReaches) {
    MakeUniformTree(c.Root(), 7, 4);
    WalkedTree walked = WalkTree(c.Root(), lister.Lister());
    EXPECT_EQ(walked.Cut, TreeCut::Levels);
    EXPECT_EQ(walked.Levels, 2);
    // The root has a line but is no item, so these 56 items make 57 lines.
    EXPECT_EQ(walked.Items.size(), 7u + 49);
    // 1 + 7 + 49 lines fit; the 28th directory of level two brings the count
    // past 250 (57 + 28 * 7), and reading stops there.
    EXPECT_EQ(lister.ListedPerDepth(), (std::map<int, int>{{0, 1}, {1, 7}, {2, 28}}));
}

// MaxLines counts the root's line and Items does not, so 15 items need a limit of 16.
struct LimitCase {
    int MaxLines;
    TreeCut Cut;
    int Levels;
    std::size_t Items;
};

// GoogleTest finds this by the type of its argument; without it a failure would show the bytes of
// the struct.
void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.MaxLines << " lines"; }

class TreeWalkLimits : public TreeWalkTest, public ::testing::WithParamInterface<LimitCase> {};

// Three directories below the root, two in each, one in each of those: 16 lines.
TEST_P(TreeWalkLimits, LevelsKeptWhole) {
    for (const char* top : {"a", "b", "c"})
        for (const char* mid : {"x", "y"}) c.MakeDir(std::string(top) + "/" + mid + "/leaf");
    const LimitCase& limit = GetParam();
    WalkedTree walked = WalkTree(c.Root(), lister.Lister(), limit.MaxLines);
    EXPECT_EQ(walked.Cut, limit.Cut);
    EXPECT_EQ(walked.Levels, limit.Levels);
    EXPECT_EQ(walked.Items.size(), limit.Items);
    EXPECT_EQ(walked.RootDirectories, 3);
    for (const TreeItem& item : walked.Items) EXPECT_LE(item.Depth, limit.Levels);
    ExpectTrueBoxLines(BuildTreeTable('C', walked.Items));
}

// The levels hold 3, 6 and 6 directories. A limit of 15 is one short of the whole tree, so two
// levels stay: 1 + 3 + 6 = 10 lines, 9 items. With 3 lines the first level does not fit either,
// and two of its three directories are kept.
INSTANTIATE_TEST_SUITE_P(
    Limits, TreeWalkLimits,
    ::testing::Values(LimitCase{250, TreeCut::None, 3, 15}, LimitCase{16, TreeCut::None, 3, 15},
                      LimitCase{15, TreeCut::Levels, 2, 9}, LimitCase{10, TreeCut::Levels, 2, 9},
                      LimitCase{9, TreeCut::Levels, 1, 3}, LimitCase{4, TreeCut::Levels, 1, 3},
                      LimitCase{3, TreeCut::RootList, 1, 2}),
    [](const auto& info) { return "Lines" + std::to_string(info.param.MaxLines); });

TEST_F(TreeWalkTest, RootThatCannotBeListedGivesNoSubdirectories) {
    WalkedTree walked = WalkTree(c.Path("missing"), lister.Lister());
    EXPECT_TRUE(walked.Items.empty());
    EXPECT_EQ(walked.Cut, TreeCut::None);
}

TEST_F(TreeWalkTest, DirectoryWhoseListingFailsIsALeaf) {
    c.MakeDir("locked/inside");
    c.MakeDir("open/inside");
    // Root lists every directory, so the failure is the one a listing cut
    // short by an error gives: the names read until then, and the error.
    SubdirectoryLister list = [this](const std::string& dir, std::vector<SubdirectoryEntry>& found) {
        // The names read stay in found, so "inside" reaches the walk together with the error and
        // must still be left out.
        int error = files.ListSubdirectories(dir, found);
        return HostPath::LastName(dir) == "locked" ? EIO : error;
    };
    WalkedTree walked = WalkTree(c.Root(), list);
    std::vector<std::string> paths;
    for (const TreeEntry& e : BuildTreeTable('C', walked.Items)) paths.push_back(e.TreePath);
    // Sorted so that the check does not hang on the order of the rows; the empty path is the
    // root's.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"", "C:\\locked", "C:\\open", "C:\\open\\inside"}));
}
