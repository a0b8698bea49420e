#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tree/tree_lines.h"
#include "tree_fixture.h"

namespace {
struct LinesCase {
    const char* Name;
    std::vector<TreeItem> Items;
    std::vector<std::string> Expected;  // shown line (trailing blanks cut) | path
};

std::vector<std::string> Shown(const std::vector<TreeEntry>& table) {
    std::vector<std::string> rows;
    for (const TreeEntry& e : table) {
        EXPECT_EQ(e.TreeLine.size(), static_cast<std::size_t>(TreeLineWidth)) << e.TreePath;
        rows.push_back(TreeRow(e));
    }
    return rows;
}

const LinesCase Cases[] = {
    {"NoSubdirectories", {}, {"c:\\|"}},
    {"OneSubdirectoryIsTheLast", {{1, "only"}}, {"c:\\|", "└───only|C:\\only"}},
    {"Example",
     {{1, "DOS"}, {1, "UTIL"}, {2, "ZIP"}, {2, "ARC"}, {1, "WORK"}},
     {"c:\\|", "├───dos|C:\\DOS", "├───util|C:\\UTIL", "│   ├───zip|C:\\UTIL\\ZIP",
      "│   └───arc|C:\\UTIL\\ARC", "└───work|C:\\WORK"}},
    {"BarsOnlyBelowDirectoriesWithLaterSiblings",
     {{1, "a"}, {2, "b"}, {3, "c"}, {3, "d"}, {2, "e"}, {3, "f"}, {1, "g"}, {2, "h"}, {3, "i"},
      {4, "j"}, {3, "k"}},
     {"c:\\|", "├───a|C:\\a", "│   ├───b|C:\\a\\b", "│   │   ├───c|C:\\a\\b\\c",
      "│   │   └───d|C:\\a\\b\\d", "│   └───e|C:\\a\\e", "│       └───f|C:\\a\\e\\f",
      "└───g|C:\\g", "    └───h|C:\\g\\h", "        ├───i|C:\\g\\h\\i",
      "        │   └───j|C:\\g\\h\\i\\j", "        └───k|C:\\g\\h\\k"}},
    {"NamesShownLowerAndShortPathsKeepTheRealNames",
     {{1, "Proj"}, {2, "SRC.Old"}, {2, "averylongname.markdown"}, {2, "caf\xc3\xa9"}},
     {"c:\\|", "└───proj|C:\\Proj", "    ├───src.old|C:\\Proj\\SRC.Old",
      "    ├───averylo~.mar|C:\\Proj\\averylongname.markdown",
      "    └───café|C:\\Proj\\caf\xc3\xa9"}},
    {"TwelveCharactersAtDepthSixCutAtColumn35",
     {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}, {6, "LongNameHere"}},
     {"c:\\|", "└───a|C:\\a", "    └───b|C:\\a\\b", "        └───c|C:\\a\\b\\c",
      "            └───d|C:\\a\\b\\c\\d", "                └───e|C:\\a\\b\\c\\d\\e",
      "                    └───longnameher|C:\\a\\b\\c\\d\\e\\LongNameHere"}},
};

void PrintTo(const LinesCase& c, std::ostream* out) { *out << c.Name; }

class TreeLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(TreeLines, BoxLinesAndPaths) {
    const LinesCase& c = GetParam();
    EXPECT_EQ(Shown(BuildTreeTable('C', c.Items)), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Tables, TreeLines, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TreeLines, RootLineIsTheDriveInLowerCaseFilledWithBlanks) {
    std::vector<TreeEntry> table = BuildTreeTable('D', {});
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].TreeLine, "d:\\" + std::string(32, ' '));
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
    EXPECT_EQ(TreeRow(table[9]), std::string(32, ' ') + "├──|" + path);
    EXPECT_EQ(TreeRow(table[10]), std::string(32, ' ') + "└──|" + path.substr(0, path.size() - 3) + "x");
    EXPECT_EQ(table[11].TreeLine, std::string(35, ' '));
    EXPECT_EQ(table[11].TreePath, path.substr(0, path.size() - 3) + "x\\y");
    ExpectTrueBoxLines(table);
}
}  // namespace
