/*
 * Checks how directories turn into tree lines of 35 columns and back, with no drive or session
 * involved. BuildTreeTable makes entries from depths and names, TreeLine draws an entry, and
 * TreeEntryFromLine recovers one from a line and its path. The items in Cases serve twice: against
 * the rows written out beside them, and again for the round trip.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "screen/screen_writer.h"
#include "tree/tree_lines.h"
#include "tree_fixture.h"

namespace {
struct LinesCase {
    const char* Name;
    // Depth and name, each directory right before its own subtree. Depths start at 1; the root
    // line is added by BuildTreeTable.
    std::vector<TreeItem> Items;
    std::vector<std::string> Expected;  // shown line (trailing blanks cut) | path
};

std::vector<std::string> Shown(const std::vector<TreeEntry>& table) {
    std::vector<std::string> rows;
    for (const TreeEntry& e : table) {
        // Checked before TreeRow cuts the trailing blanks, which would hide a line of the wrong
        // length.
        EXPECT_EQ(TreeLine(e).size(), static_cast<std::size_t>(TreeLineWidth)) << e.TreePath;
        rows.push_back(TreeRow(e));
    }
    return rows;
}

// Example gives ZIP before ARC and expects them so: BuildTreeTable keeps the order it is given and
// does not sort.
const LinesCase Cases[] = {
    {"NoSubdirectories", {}, {"c:\\|"}},
    {"OneSubdirectoryIsTheLast", {{1, "only"}}, {"c:\\|", "└───only|C:\\only"}},
    {"Example",
     {{1, "DOS"}, {1, "UTIL"}, {2, "ZIP"}, {2, "ARC"}, {1, "WORK"}},
     {"c:\\|", "├───dos|C:\\DOS", "├───util|C:\\UTIL", "│   ├───zip|C:\\UTIL\\ZIP",
      "│   └───arc|C:\\UTIL\\ARC", "└───work|C:\\WORK"}},
    {"BarsOnlyBelowDirectoriesWithLaterSiblings",
     {{1, "a"},
      {2, "b"},
      {3, "c"},
      {3, "d"},
      {2, "e"},
      {3, "f"},
      {1, "g"},
      {2, "h"},
      {3, "i"},
      {4, "j"},
      {3, "k"}},
     {"c:\\|", "├───a|C:\\a", "│   ├───b|C:\\a\\b", "│   │   ├───c|C:\\a\\b\\c",
      "│   │   └───d|C:\\a\\b\\d", "│   └───e|C:\\a\\e", "│       └───f|C:\\a\\e\\f", "└───g|C:\\g",
      "    └───h|C:\\g\\h", "        ├───i|C:\\g\\h\\i", "        │   └───j|C:\\g\\h\\i\\j",
      "        └───k|C:\\g\\h\\k"}},
    {"NamesShownLowerAndShortPathsKeepTheRealNames",
     {{1, "Proj"}, {2, "SRC.Old"}, {2, "averylongname.markdown"}, {2, "caf\xc3\xa9"}},
     {"c:\\|", "└───proj|C:\\Proj", "    ├───src.old|C:\\Proj\\SRC.Old",
      "    ├───averylo~.mar|C:\\Proj\\averylongname.markdown", "    └───café|C:\\Proj\\caf\xc3\xa9"}},
    {"TwelveCharactersAtDepthSixCutAtColumn35",
     {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}, {6, "LongNameHere"}},
     {"c:\\|", "└───a|C:\\a", "    └───b|C:\\a\\b", "        └───c|C:\\a\\b\\c",
      "            └───d|C:\\a\\b\\c\\d", "                └───e|C:\\a\\b\\c\\d\\e",
      "                    └───longnameher|C:\\a\\b\\c\\d\\e\\LongNameHere"}},
};

// GoogleTest finds this through the namespace of LinesCase and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const LinesCase& c, std::ostream* out) { *out << c.Name; }

class TreeLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(TreeLines, BoxLinesAndPaths) {
    const LinesCase& c = GetParam();
    EXPECT_EQ(Shown(BuildTreeTable('C', c.Items)), c.Expected);
}

// Each Name becomes part of a test name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Tables, TreeLines, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TreeLines, RootLineIsTheDriveInLowerCaseFilledWithBlanks) {
    std::vector<TreeEntry> table = BuildTreeTable('D', {});
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(TreeLine(table[0]), "d:\\" + std::string(32, ' '));
    EXPECT_EQ(table[0].TreePath, "");
}

TEST(TreeLines, DeeperThanTheLineIsCutWithinItsSteps) {
    std::vector<TreeItem> chain;
    std::string path = "C:";
    for (int depth = 1; depth <= 9; ++depth) {
        chain.push_back({depth, "Sub"});
        path += "\\Sub";
    }
    chain.push_back({9, "x"});
    chain.push_back({10, "y"});
    std::vector<TreeEntry> table = BuildTreeTable('C', chain);
    ASSERT_EQ(table.size(), 12u);
    // The connector of depth 9 starts at column 4 * 8 = 32, so three of its four characters fit
    // and nothing of the name. Depth 10 would start at column 36, past the end, and as its
    // ancestors have no later siblings its line is blank; only the path still tells the directory.
    EXPECT_EQ(TreeRow(table[9]), std::string(32, ' ') + "├──|" + path);
    EXPECT_EQ(TreeRow(table[10]), std::string(32, ' ') + "└──|" + path.substr(0, path.size() - 3) + "x");
    EXPECT_EQ(TreeLine(table[11]), std::string(35, ' '));
    EXPECT_EQ(table[11].TreePath, path.substr(0, path.size() - 3) + "x\\y");
    ExpectTrueBoxLines(table);
}
// A line TROV wrote reads back as the directory's facts, as far as its 35
// columns show them: a connector that starts within them gives the depth.
TEST(TreeLines, WrittenLinesReadBackAsTheSameFacts) {
    std::vector<std::vector<TreeItem>> tables;
    for (const LinesCase& c : Cases) tables.push_back(c.Items);
    std::vector<TreeItem> chain;
    for (int depth = 1; depth <= 10; ++depth) chain.push_back({depth, "Sub"});
    tables.push_back(chain);
    for (const std::vector<TreeItem>& items : tables) {
        for (const TreeEntry& e : BuildTreeTable('C', items)) {
            TreeEntry back = TreeEntryFromLine(TreeLine(e), e.TreePath);
            EXPECT_EQ(TreeLine(back), TreeLine(e)) << e.TreePath;
            // The root has no connector, and from depth 10 on it would start at column 36 or
            // later, so the line cannot give the depth. Depth 9, at column 32, is still compared.
            if (e.Depth == 0 || 4 * (e.Depth - 1) >= TreeLineWidth) continue;
            EXPECT_EQ(back.Depth, e.Depth) << e.TreePath;
            EXPECT_EQ(back.Bars, e.Bars) << e.TreePath;
            EXPECT_EQ(back.HasLater, e.HasLater) << e.TreePath;
            EXPECT_TRUE(back.HostName) << e.TreePath;
            // The full name comes from the path, not from the line: averylo~.mar gives back
            // averylongname.markdown.
            EXPECT_EQ(back.Name, e.Name) << e.TreePath;
        }
    }
}

// What a line holds that TROV would not have written for its path is shown
// as it stands, its case and all.
TEST(TreeLines, OtherLinesShowAsTheyStand) {
    const std::string tee = "\xC3\xC4\xC4\xC4", bar = "\xB3   ";
    struct Case {
        std::string line, path;
        int depth;
        bool hostName;
        std::string name;
    };
    // The name is taken from the path only where the line shows it as TROV would: zip for ZIP, but
    // neither DOS in capitals nor notes for DOS. Three blanks before a connector, or a bar with no
    // connector after it, give depth 0 and the whole text as the name.
    const Case cases[] = {
        {"c:\\", "", 0, false, "c:\\"},
        {tee + "notes", "C:\\DOS", 1, false, "notes"},
        {tee + "DOS", "C:\\DOS", 1, false, "DOS"},
        {bar + tee + "zip", "C:\\UTIL\\ZIP", 2, true, "ZIP"},
        {tee + "dos", "", 1, false, "dos"},
        {"line 250", "C:\\250", 0, false, "line 250"},
        {"   " + tee + "x", "C:\\X", 0, false, "   " + tee + "x"},
        {bar + "x", "C:\\X", 0, false, bar + "x"},
        {std::string(TreeLineWidth, ' '), "C:\\BLANK", 0, false, ""},
    };
    for (const Case& c : cases) {
        TreeEntry e = TreeEntryFromLine(c.line, c.path);
        EXPECT_EQ(TreeLine(e), PadCut(c.line, TreeLineWidth)) << c.line;
        EXPECT_EQ(e.Depth, c.depth) << c.line;
        EXPECT_EQ(e.HostName, c.hostName) << c.line;
        EXPECT_EQ(e.Name, c.name) << c.line;
        EXPECT_EQ(e.TreePath, c.path) << c.line;
    }
}
}  // namespace
