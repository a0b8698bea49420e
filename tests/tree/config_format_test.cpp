/*
 * Checks the text format of the configuration file without touching a disk: FormatConfig turns the
 * editor name, switches and tree into bytes, and ParseConfig turns bytes back into a
 * ConfigContent. The first line holds the name and the switches with a comma between them; each
 * later line holds 35 columns of tree, a gap of 4, and the path from column 40 on. Most tests run
 * a table of cases in which "why" names the one that failed. KeepOwnDrive is a separate step on a
 * tree already read, which takes out lines whose paths leave the drive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tree/config_format.h"

#include "config_samples.h"

using namespace Samples;

TEST(ConfigFormat, TheExampleTreeWithTheDefaultEditor) {
    EXPECT_EQ(FormatConfig("EDIT", "", ExampleTree()), ExampleBytes);
}

TEST(ConfigFormat, TheExampleFileReadsBackAsTheTable) {
    ConfigContent content = ParseConfig(ExampleBytes);
    EXPECT_TRUE(content.HasEditorLine);
    EXPECT_EQ(content.EditorName, "EDIT");
    EXPECT_EQ(content.EditorSwitches, "");
    ExpectTree(content.Tree, ExampleTree(), "example");
}

TEST(ConfigFormat, SettingsAndTreeSurviveAWriteAndARead) {
    struct Case {
        std::string name, switches;
    };
    // The names hold no comma and do not start with a blank, since neither would survive: the
    // first comma ends the name and leading blanks are dropped. Commas in the switches and blanks
    // at the end do come back, as "ed  " and "a,b,c " show.
    const Case cases[] = {
        {"vim", "-R +10"},
        {"EDIT", ""},
        {"", ""},
        {"", "-x"},
        {"ed  ", "a,b,c "},
        {"\"quoted\"", "\"also\""},
        {"nano", "\xB3\xC4 cp437"},
    };
    for (const Case& c : cases) {
        ConfigContent back = ParseConfig(FormatConfig(c.name, c.switches, ExampleTree()));
        EXPECT_EQ(back.EditorName, c.name);
        EXPECT_EQ(back.EditorSwitches, c.switches) << c.name;
        ExpectTree(back.Tree, ExampleTree(), c.name);
    }
}

TEST(ConfigFormat, EmptySwitchesEndTheFirstLineWithTheComma) {
    std::string bytes = FormatConfig("vi", "", {});
    EXPECT_EQ(bytes, "vi,\r\n");
    ConfigContent back = ParseConfig(bytes);
    EXPECT_EQ(back.EditorName, "vi");
    EXPECT_EQ(back.EditorSwitches, "");
    EXPECT_TRUE(back.Tree.empty());
}

// Text that would cut a line or the file is never written: such a directory
// name leaves out its line, and its subtree with it, as every path below
// holds the name too.
TEST(ConfigFormat, NothingWrittenBreaksTheLines) {
    std::vector<TreeEntry> tree = ExampleTree();
    // Goes in behind the dos line, and its child right after it, so the lines left out lie in the
    // middle of the tree as well as at its end.
    tree.insert(tree.begin() + 2, Stored(Line35(Tee + "a"), "C:\\A\nB"));
    tree.insert(tree.begin() + 3, Stored(Line35(Bar + Ell + "x"), "C:\\A\nB\\X"));
    // The length 5 counts C, the colon, the backslash, E and byte 26.
    tree.push_back(Stored(Line35(Ell + "eof"), std::string("C:\\E\x1a", 5)));
    tree.push_back(Stored(Line35(Ell + "cr"), "C:\\\rCR"));
    std::string bytes = FormatConfig("ed\r\nit", "-a\x1a-b", tree);
    // The settings are treated differently from the tree: they lose just the offending bytes, so
    // "ed\r\nit" becomes "edit" and "-a", byte 26, "-b" becomes "-a-b", while a tree line with
    // such a byte goes as a whole.
    EXPECT_EQ(bytes, "edit,-a-b\r\n" + ExampleBytes.substr(7));
}

TEST(ConfigFormat, FirstLinesOfEveryShape) {
    struct Case {
        const char* why;
        std::string line;
        std::string name, switches;
    };
    // Lengths are given where a text holds a NUL, which would otherwise end the literal. In the
    // last case the 7 bytes split at the comma into a name of 4 and switches of 2.
    const Case cases[] = {
        {"no comma: all of it names the editor", "vi -R", "vi -R", ""},
        {"a second comma belongs to the switches", "ed,-a,-b", "ed", "-a,-b"},
        {"blanks dropped at the starts, kept at the ends", "  ed  ,  -w ", "ed  ", "-w "},
        {"double quotes are characters like others", "\"my ed\",\"-x\"", "\"my ed\"", "\"-x\""},
        {"only a comma", ",", "", ""},
        {"an empty line", "", "", ""},
        {"bytes of every kind", std::string("e\0d\xff,\x01\xB3", 7), std::string("e\0d\xff", 4),
         "\x01\xB3"},
    };
    for (const Case& c : cases) {
        // The short root line shows that an odd first line does not disturb the tree behind it,
        // and that a line of 3 characters is padded to 35.
        ConfigContent content = ParseConfig(c.line + "\r\nc:\\\r\n");
        EXPECT_TRUE(content.HasEditorLine) << c.why;
        EXPECT_EQ(content.EditorName, c.name) << c.why;
        EXPECT_EQ(content.EditorSwitches, c.switches) << c.why;
        ExpectTree(content.Tree, {{Line35("c:\\"), ""}}, c.why);
    }
}

TEST(ConfigFormat, TreeLinesOfEveryShape) {
    const std::string dos = Tee + "dos" + Blanks(28);  // 35 columns
    struct Case {
        const char* why;
        std::string lines;
        std::vector<StoredLine> tree;
    };
    // Columns count from 1: the tree line is 1 to 35, the gap 36 to 39, the path 40 onward. So 300
    // letters give a tree line of 35 and a path of 300 - 39 = 261, and 5 blanks before C:\NOWHERE
    // leave one blank in the path.
    const std::vector<Case> cases = {
        {"LF alone ends a line",
         "c:\\\n" + dos + "    C:\\DOS\n",
         {{Line35("c:\\"), ""}, {dos, "C:\\DOS"}}},
        {"so does a lone CR",
         "c:\\\r" + dos + "    C:\\DOS\r",
         {{Line35("c:\\"), ""}, {dos, "C:\\DOS"}}},
        {"the last line needs no line end",
         "c:\\\r\n" + dos + "    C:\\DOS",
         {{Line35("c:\\"), ""}, {dos, "C:\\DOS"}}},
        {"byte 26 ends the file",
         "c:\\\r\n" + dos + "    C:\\D\x1aOS\r\nwork\r\n",
         {{Line35("c:\\"), ""}, {dos, "C:\\D"}}},
        {"lines of blanks are no tree lines",
         "\r\n   \r\nc:\\\r\n\r\n" + Blanks(39) + "\r\n",
         {{Line35("c:\\"), ""}}},
        {"shorter than 40 columns: no path",
         "short\r\n" + dos + "   \r\n" + dos + "    \r\n",
         {{Line35("short"), ""}, {dos, ""}, {dos, ""}}},
        {"column 40 starts the path", dos + "    x\r\n", {{dos, "x"}}},
        {"what stands in the gap is dropped", dos + "gap!C:\\DOS\r\n", {{dos, "C:\\DOS"}}},
        {"a path kept as written", dos + "     C:\\NOWHERE \r\n", {{dos, " C:\\NOWHERE "}}},
        {"a long line: its TreeLine cut, its path whole",
         std::string(300, 'a') + "\r\n",
         {{std::string(35, 'a'), std::string(261, 'a')}}},
        {"NUL bytes are bytes",
         std::string("a\0b", 3) + Blanks(36) + std::string("C:\\\0", 4),
         {{Line35(std::string("a\0b", 3)), std::string("C:\\\0", 4)}}},
        {"no tree lines at all", "", {}},
    };
    for (const Case& c : cases) {
        ConfigContent content = ParseConfig("EDIT,\r\n" + c.lines);
        EXPECT_EQ(content.EditorName, "EDIT") << c.why;
        ExpectTree(content.Tree, c.tree, c.why);
    }
}

TEST(ConfigFormat, AnEmptyFileHasNoEditorLine) {
    // Unlike an empty first line, which counts as an editor line with both settings empty, these
    // bytes hold no line at all. Byte 26 at the start hides the settings behind it.
    for (std::string bytes : {std::string(), std::string("\x1a"
                                                         "vi,-x\r\n")}) {
        ConfigContent content = ParseConfig(bytes);
        EXPECT_FALSE(content.HasEditorLine);
        EXPECT_TRUE(content.Tree.empty());
    }
}

TEST(ConfigFormat, TheTableTakesTheFirst250TreeLines) {
    std::string bytes = "EDIT,\r\n";
    // Line n carries the path C:\n, so the last entry shows exactly where reading stopped. The
    // editor line does not count towards the 250.
    for (int i = 1; i <= 300; ++i)
        bytes += Line35("line " + std::to_string(i)) + "    C:\\" + std::to_string(i) + "\r\n";
    ConfigContent content = ParseConfig(bytes);
    ASSERT_EQ(content.Tree.size(), 250u);
    EXPECT_EQ(content.Tree.front().TreePath, "C:\\1");
    EXPECT_EQ(TreeLine(content.Tree.back()), Line35("line 250"));
    EXPECT_EQ(content.Tree.back().TreePath, "C:\\250");
}

// A tree is its drive's own: no line of it leads to another drive or above
// the root.
TEST(ConfigFormat, LinesOffTheDriveAreLeftOut) {
    struct Case {
        const char* path;
        bool kept;
    };
    // A ".." between separators rules a path out even where it would stay on the drive, as in
    // C:\DOS\..\UTIL, and trailing blanks do not hide it. Names that merely begin with two dots,
    // such as "..NAME" and "...", are ordinary. The empty path is the root line's and must stay.
    const Case cases[] = {
        {"", true},
        {"C:\\DOS", true},
        {"c:\\lower", true},
        {"C:/FORWARD/SLASHES", true},
        {"C:\\DOS\\...", true},
        {"C:\\DOS\\..NAME", true},
        {"C:\\DOS   ", true},
        {"Z:\\srv\\drop", false},
        {"D:\\DOS", false},
        {"\\srv\\drop", false},
        {"srv", false},
        {"C:", false},
        {"C:DOS", false},
        {"C:\\..", false},
        {"C:\\..\\srv", false},
        {"C:\\DOS\\..\\..\\etc", false},
        {"C:\\DOS\\..\\UTIL", false},
        {"C:/../srv", false},
        {"C:\\..   ", false},
    };
    std::vector<TreeEntry> tree;
    for (const Case& k : cases) tree.push_back(Stored(Line35(Tee + "x"), k.path));
    KeepOwnDrive(tree, 'C');
    std::vector<std::string> kept, expected;
    for (const TreeEntry& entry : tree) kept.push_back(entry.TreePath);
    for (const Case& k : cases)
        if (k.kept) expected.push_back(k.path);
    // Comparing whole lists also proves that the lines kept stay in their order.
    EXPECT_EQ(kept, expected);
}
