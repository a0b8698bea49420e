/*
 * Runs the whole program on temporary drives with scripted keys and checks the screen, the status
 * texts and the files afterwards. A Snap among the keys saves the screen at that point for Shot,
 * while Row reads the screen after the run. Tests that walk to a certain directory first run a
 * session without keys, look up the line with LineOf, and give a second session on the same drive
 * one Down less than that line. Most roots hold a file, because a directory without files opens
 * the tree by itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "screen/screen_writer.h"
#include "tree/tree_lines.h"
#include "session.h"
#include "trusted_config.h"

namespace {
// Sorted by name this gives six lines: 1 root, 2 DOS, 3 UTIL, 4 ARC, 5 ZIP, 6 WORK.
void MakeExampleTree(Drive& c) {
    for (const char* dir : {"DOS", "UTIL", "UTIL/ZIP", "UTIL/ARC", "WORK"}) c.MakeDir(dir);
}

// Lines count from 1 as in TreeIndex, so 0 means that no line has the path. Assert a line above 1
// before passing line - 1 to Downs, which would turn -1 into a huge size.
int LineOf(const Session& s, const std::string& path) {
    const auto& tree = s.App.Tree.Tree;
    for (std::size_t i = 0; i < tree.size(); ++i)
        if (tree[i].TreePath == path) return static_cast<int>(i) + 1;
    return 0;
}

std::vector<int> Downs(int n) { return std::vector<int>(static_cast<std::size_t>(n), Key::Down); }

std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(TreeDisplay, ShowsTheTreeOnTheRightHalfWithTheBar) {
    Drive c;
    MakeExampleTree(c);
    c.Write("a.txt", "");
    Session s(c, Keys({"t", Snap, Key::Esc, Key::Esc}));
    s.Run();
    const ScreenShot& shot = s.Shot(0);
    // Offset 45 in the string is column 46, where the tree's 35 columns begin. Attr counts columns
    // from 1, so the bar starts at 46 and column 45 keeps its colour.
    EXPECT_EQ(shot.Row(1).substr(45), "tree of c:" + std::string(25, ' '));
    EXPECT_EQ(shot.Row(2).substr(45), "c:\\" + std::string(32, ' '));
    EXPECT_EQ(shot.Attr(2, 46), 0x70);
    EXPECT_EQ(shot.Attr(3, 46), 0x1F);
    EXPECT_EQ(shot.Attr(2, 45), 0x1F);
    EXPECT_EQ(shot.Row(8).substr(45), std::string(35, ' '));
    EXPECT_FALSE(shot.CursorVisible);
    // Esc closes it without reading again; the right half is blank again.
    EXPECT_EQ(s.Row(2).substr(45), std::string(35, ' '));
    EXPECT_EQ(s.Keyboard.Overruns(), 0);
}

TEST(TreeDisplay, EnterChangesToTheHighlightedDirectory) {
    Drive c;
    MakeExampleTree(c);
    c.Write("a.txt", "");
    c.Write("UTIL/ZIP/z.txt", "");
    Session s(c, {});
    s.Run();  // learns the tree's order
    int zip = LineOf(s, "C:\\UTIL\\ZIP");
    ASSERT_GT(zip, 1);
    Session t(c, Join({Keys({"t"}), Downs(zip - 1), Keys({Key::Enter, Key::Esc})}));
    t.Run();
    EXPECT_EQ(t.App.List.CurrentDir, "C:\\UTIL\\ZIP");
    EXPECT_EQ(t.Row(2).substr(0, 6), " z.txt");
    EXPECT_EQ(t.App.Tree.TreeIndex, zip);
    EXPECT_EQ(t.App.List.CursorIndex, 1);
}

TEST(TreeDisplay, EnterOnTheFirstLineGoesToTheRoot) {
    Drive c;
    MakeExampleTree(c);
    c.Write("root.txt", "");
    c.Write("WORK/w.txt", "");
    // From WORK's line, up to the first line.
    Session s(c, Keys({"p", "work", Key::Enter, "t", Key::Up, Key::Up, Key::Up, Key::Up, Key::Up,
                       Key::Up, Key::Enter, Key::Esc}));
    s.Run();
    EXPECT_EQ(s.App.List.CurrentDir, "C:\\");
    EXPECT_EQ(s.Row(2).substr(0, 9), " root.txt");
}

TEST(TreeDisplay, PagesOfTwentyThreeLines) {
    Drive c;
    c.Write("a.txt", "");
    for (int i = 0; i < 30; ++i) c.MakeDir("d" + std::to_string(100 + i));
    Session s(c, Keys({"t", Key::Right, Snap, Key::Left, Snap, Key::Esc, Key::Esc}));
    s.Run();
    ASSERT_EQ(s.App.Tree.TreeCount(), 31);
    // Line 24 starts the second page, at row 2.
    EXPECT_EQ(s.Shot(0).Row(2).substr(45), Cp437::ToUtf8(TreeLine(s.App.Tree.Tree[23])));
    EXPECT_EQ(s.Shot(0).Attr(2, 46), 0x70);
    EXPECT_EQ(s.Shot(0).Row(9).substr(45), Cp437::ToUtf8(TreeLine(s.App.Tree.Tree[30])));
    EXPECT_EQ(s.Shot(0).Row(10).substr(45), std::string(35, ' '));
    EXPECT_EQ(s.Shot(1).Row(2).substr(45, 3), "c:\\");
    EXPECT_EQ(s.Shot(1).Attr(2, 46), 0x70);
}

// PgDn and PgUp page as Right and Left do; Home and End go to the first and
// the last line. None of them closes the tree.
TEST(TreeDisplay, PagingKeysMoveTheBar) {
    struct Case {
        int lines;
        std::vector<int> keys;
        int line;     // the highlighted line
        int topLine;  // the line shown on row 2
    };
    const Case cases[] = {
        {1, {Key::PgDn, Key::End}, 1, 1},  {1, {Key::PgUp, Key::Home}, 1, 1},
        {23, {Key::PgDn}, 23, 1},          {23, {Key::End}, 23, 1},
        {23, {Key::End, Key::PgUp}, 1, 1}, {23, {Key::End, Key::Home}, 1, 1},
        {60, {Key::PgDn}, 24, 24},         {60, {Key::PgDn, Key::PgDn, Key::PgDn}, 60, 47},
        {60, {Key::End}, 60, 47},          {60, {Key::End, Key::PgUp}, 37, 24},
        {60, {Key::End, Key::Home}, 1, 1}, {60, {Key::Down, Key::PgDn, Key::PgUp}, 2, 1},
    };
    for (const Case& k : cases) {
        Drive c;
        c.Write("a.txt", "");
        for (int i = 1; i < k.lines; ++i) c.MakeDir("d" + std::to_string(100 + i));
        // The picture is taken before Enter, which closes the tree and leaves the chosen line in
        // TreeIndex.
        std::vector<int> keys = Join({Keys({"t"}), k.keys, Keys({Snap, Key::Enter, Key::Esc})});
        Session s(c, keys);
        s.Run();
        std::string label = std::to_string(k.lines) + " lines, case ending on " + std::to_string(k.line);
        ASSERT_EQ(s.App.Tree.TreeCount(), k.lines) << label;
        const ScreenShot& shot = s.Shot();
        const auto& tree = s.App.Tree.Tree;
        int barRow = 2 + k.line - k.topLine;
        EXPECT_EQ(shot.Row(1).substr(45, 10), "tree of c:") << label;
        EXPECT_EQ(shot.Row(2).substr(45), Cp437::ToUtf8(TreeLine(tree[k.topLine - 1]))) << label;
        EXPECT_EQ(shot.Row(barRow).substr(45), Cp437::ToUtf8(TreeLine(tree[k.line - 1]))) << label;
        // Blank rows are checked too, so a bar left behind at an old place is found.
        for (int row = 2; row <= 24; ++row)
            EXPECT_EQ(shot.Attr(row, 46), row == barRow ? 0x70 : 0x1F) << label << ", row " << row;
        EXPECT_EQ(s.App.Tree.TreeIndex, k.line) << label;  // Enter chose it
        EXPECT_EQ(s.Keyboard.Overruns(), 0) << label;
    }
}

TEST(TreeDisplay, AnEmptyDirectoryShowsTheTreeAndEscEndsTheProgram) {
    Drive c;
    MakeExampleTree(c);
    Session s(c, Keys({Snap, Key::Esc}));
    s.Run();
    EXPECT_EQ(s.Shot(0).Row(1).substr(45, 10), "tree of c:");
    EXPECT_EQ(s.Keyboard.Overruns(), 0);
}

TEST(TreeDisplay, ALetterInTheEmptyDirectoryTreeRunsItsCommand) {
    Drive c;
    MakeExampleTree(c);
    c.Write("WORK/w.txt", "");
    // The root has no files, so the tree is open from the start, and p acts at once with no Esc to
    // close the tree first.
    Session s(c, Keys({"p", "work", Key::Enter, Key::Esc}));
    s.Run();
    EXPECT_EQ(s.App.List.CurrentDir, "C:\\WORK");
    EXPECT_EQ(s.Keyboard.Overruns(), 0);
}

TEST(TreeDisplay, AShortenedTreeSaysSoWhenShownAndALoadedOneDoesNot) {
    Drive c;
    c.Write("a.txt", "");
    for (int i = 0; i < 130; ++i) c.MakeDir("d" + std::to_string(i) + "/x/y");
    // The root and 130 directories make 131 lines; the next level would make 261, so one level is
    // kept. The w writes that table to TROV.CFG, and the tree shown after p must no longer mention
    // the cut.
    Session s(c, Keys({"t", Snap, Key::Esc, "w", "p", Key::Enter, "t", Snap, Key::Esc, Key::Esc}));
    s.Run();
    EXPECT_EQ(s.Shot(0).Row(25).substr(0, 26), "tree shortened to 1 level ");
    EXPECT_EQ(s.Shot(1).Row(25).find("shortened"), std::string::npos);
}

TEST(TreeDisplay, EnterOnARemovedDirectoryStaysWhereItIs) {
    Drive c;
    MakeExampleTree(c);
    c.Write("a.txt", "");
    // A tree file that lists C:\GONE, which the drive does not have. The bytes are └─── in code
    // page 437, and the last escape ends before gone because g is no hex digit.
    c.Write("TROV.CFG",
            "EDIT,\r\nc:\\                                    \r\n"
            "\xc0\xc4\xc4\xc4gone                            C:\\GONE\r\n");
    Session s(c, Keys({"t", Key::Down, Key::Enter, Key::Esc}));
    s.Run();
    EXPECT_EQ(s.App.List.CurrentDir, "C:\\");
    EXPECT_EQ(s.Row(2).substr(0, 6), " a.txt");
}

TEST(CopyCommand, AnEmptyTargetIsChosenInTheTree) {
    Drive c;
    MakeExampleTree(c);
    c.Write("a.txt", "1");
    c.Write("b.txt", "2");
    Session s(c, {});
    s.Run();
    int work = LineOf(s, "C:\\WORK");
    ASSERT_GT(work, 1);
    // The blank marks a.txt alone, so b.txt stays behind. Enter on the empty target opens the
    // tree; q there must not disturb the choice, and the next Enter still picks WORK.
    Session t(c,
              Join({Keys({" ", "c", Key::Enter}), Downs(work - 1), Keys({"q", Key::Enter, Key::Esc})}));
    t.Run();
    EXPECT_EQ(c.Read("WORK/a.txt"), "1");
    EXPECT_FALSE(c.Exists("WORK/b.txt"));
    EXPECT_TRUE(t.StatusShown(" 1 file(s) copied"));
}

// The chosen line's path reaches the copy as the host spells it, also where
// code page 437 has no glyph for it; the next prompt offers the same directory.
TEST(CopyCommand, ADirectoryChosenInTheTreeIsUsedByItsOwnName) {
    const std::string deep = "deep/" + std::string(50, 'd') + "/\xd0\xa4\xd0\xbe\xd1\x82\xd0\xbe";
    const std::string targets[] = {
        "\xd0\xa4\xd0\xbe\xd1\x82\xd0\xbe",  // Фото
        "\xe5\x86\x99\xe7\x9c\x9f",          // 写真
        "cafe\xcc\x81",                      // café with a combining accent
        "caf\xc3\xa9",
        "bad\xff",  // not UTF-8 at all
        deep,       // longer than the prompt's field
    };
    for (const std::string& target : targets) {
        Drive c;
        c.Write("a.txt", "1");
        c.MakeDir(target);
        Session s(c, {});
        s.Run();
        std::string path = "C:\\" + target;
        std::replace(path.begin(), path.end(), '/', '\\');
        int line = LineOf(s, path);
        ASSERT_GT(line, 1) << target;
        // Copy into the chosen directory, then move there with the offered target.
        Session t(c, Join({Keys({" ", "c", Key::Enter}), Downs(line - 1),
                           Keys({Key::Enter, " ", "m", Key::Enter, "y", Key::Esc})}));
        t.Run();
        EXPECT_TRUE(t.StatusShown(" 1 file(s) copied")) << target;
        EXPECT_TRUE(t.StatusShown(" 1 file(s) moved")) << target;
        EXPECT_EQ(c.Read(target + "/a.txt"), "1") << target;
        EXPECT_FALSE(c.Exists("a.txt")) << target;
    }
}

TEST(CopyCommand, EscInTheTreeCopiesNothing) {
    Drive c;
    MakeExampleTree(c);
    c.Write("a.txt", "1");
    // The first Esc gives up the choice of a target, the second ends the program. Not even a move
    // of 0 files may be reported.
    Session s(c, Keys({" ", "m", Key::Enter, Key::Down, Key::Esc, Key::Esc}));
    s.Run();
    EXPECT_EQ(c.Read("a.txt"), "1");
    EXPECT_FALSE(s.StatusShown(" 0 file(s) moved"));
}

TEST(PathCommand, DrivesRelativeRootAndParentPaths) {
    Drive c("C");
    Drive d("D");
    MakeExampleTree(c);
    for (const char* file : {"a.txt", "UTIL/u.txt", "UTIL/ZIP/z.txt"}) c.Write(file, "");
    d.MakeDir("data/deep");
    d.Write("data/deep/x.txt", "");
    struct Step {
        std::vector<int> keys;
        const char* expected;
    };
    // All steps run in one session and each starts where the one before ended, so their order
    // matters. Typed letters match in either case, and the result has the host's spelling. A drive
    // alone returns to the directory last current on it: c: to the root, d: to data\deep. An
    // unknown path and Esc leave the place as it was.
    const Step steps[] = {
        {Keys({"p", "util\\zip", Key::Enter}), "C:\\UTIL\\ZIP"},
        {Keys({"p", "..", Key::Enter}), "C:\\UTIL"},
        {Keys({"p", "\\", Key::Enter}), "C:\\"},
        {Keys({"p", "d:\\data\\deep", Key::Enter}), "D:\\data\\deep"},
        {Keys({"p", "c:", Key::Enter}), "C:\\"},
        {Keys({"p", "d:", Key::Enter}), "D:\\data\\deep"},
        {Keys({"p", "nowhere", Key::Enter}), "D:\\data\\deep"},
        {Keys({"p", "c:\\dos", Key::Esc}), "D:\\data\\deep"},
    };
    std::vector<int> keys;
    for (const Step& step : steps) keys.insert(keys.end(), step.keys.begin(), step.keys.end());
    keys.push_back(Key::Esc);
    Session s({&c, &d}, keys);
    std::vector<std::string> seen;
    // A text with a file count or "no files" is taken as the sign that a directory was listed. Set
    // before Run, so that the listing at the start is caught as well.
    s.App.Con.StatusObserver = [&](std::string_view text) {
        if (text.find("file(s)") != std::string_view::npos || text == "no files")
            seen.push_back(s.App.List.CurrentDir);
    };
    s.Run();
    // The first entry belongs to the start, so step i is found at i + 1; with fewer entries the
    // loop would read past the end.
    ASSERT_GE(seen.size(), std::size(steps) + 1);
    for (std::size_t i = 0; i < std::size(steps); ++i) EXPECT_EQ(seen[i + 1], steps[i].expected) << i;
}

TEST(PathCommand, TheEditorSettingsFollowTheDrivesFile) {
    Drive c("C");
    Drive d("D");
    Drive e("E");
    c.Write("a.txt", "");
    d.Write("TROV.CFG", "ded,-d\r\nd:\\                                    \r\n");
    TrustConfig(d);
    d.Write("d.txt", "");
    e.Write("e.txt", "");
    Session s({&c, &d, &e}, Keys({"p", "d:", Key::Enter, Snap, "p", "e:", Key::Enter, Key::Esc}));
    s.Run();
    // E has no file of its own, so the settings read on D stay in force there, while the tree is
    // E's own.
    EXPECT_EQ(s.App.Editor.EditorName, "ded");
    EXPECT_EQ(s.App.Editor.EditorSwitches, "-d");
    EXPECT_EQ(s.App.List.CurrentDir, "E:\\");
    EXPECT_EQ(TreeLine(s.App.Tree.Tree[0]).substr(0, 3), "e:\\");
    EXPECT_FALSE(e.Exists("TROV.CFG"));
}

TEST(SwapCommand, GoesHomeAndBack) {
    Drive c;
    MakeExampleTree(c);
    c.Write("WORK/w.txt", "");
    c.Write("DOS/d.txt", "");
    // The first picture shows DOS, and then each s changes between DOS and the start directory
    // WORK.
    Session s(c, Keys({"p", "\\dos", Key::Enter, Snap, "s", Snap, "s", Snap, "s", Snap, Key::Esc}));
    s.StartIn("WORK");
    s.Run();
    EXPECT_EQ(s.App.Loop.HomeDir, "C:\\WORK");
    const char* expected[] = {" d.txt", " w.txt", " d.txt", " w.txt"};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(s.Shot(i).Row(2).substr(0, 6), expected[i]) << i;
    EXPECT_FALSE(c.Exists("TROV.CFG"));
}

TEST(WriteCommand, WritesTheFileAndTheFreshScanReplacesIt) {
    Drive c;
    MakeExampleTree(c);
    c.Write("a.txt", "");
    Session s(c, Keys({"w", Key::Esc}));
    s.Run();
    std::string written = c.Read("TROV.CFG");
    EXPECT_TRUE(written.starts_with("EDIT,\r\nc:\\")) << written;
    c.MakeDir("NEW");
    // The first t shows the tree as the file has it, without NEW; t again inside the tree scans
    // the drive and writes the file anew.
    Session t(c, Keys({"t", "t", Key::Esc}));
    t.Run();
    EXPECT_NE(c.Read("TROV.CFG").find("C:\\NEW\r\n"), std::string::npos);
    EXPECT_GT(LineOf(t, "C:\\NEW"), 1);
}

TEST(WriteCommand, TheFileKeepsTheTreeInNameOrder) {
    Drive c;
    for (const char* dir : {"WORK", "UTIL/ZIP", "DOS", "UTIL/ARC"}) c.MakeDir(dir);
    c.Write("a.txt", "");
    Session s(c, Keys({"w", Key::Esc}));
    s.Run();
    std::string expected = "EDIT,\r\n";
    const char* lines[][2] = {{"c:\\", ""},
                              {"├───dos", "C:\\DOS"},
                              {"├───util", "C:\\UTIL"},
                              {"│   ├───arc", "C:\\UTIL\\ARC"},
                              {"│   └───zip", "C:\\UTIL\\ZIP"},
                              {"└───work", "C:\\WORK"}};
    // Converted first, so that PadCut counts glyphs: ├───dos is 7 bytes in code page 437 but 15 in
    // UTF-8. Four blanks part the 35 columns from the path, so the root's line ends in blanks.
    for (const auto& [line, path] : lines)
        expected += PadCut(Cp437::FromUtf8(line), TreeLineWidth) + "    " + path + "\r\n";
    EXPECT_EQ(c.Read("TROV.CFG"), expected);
}

TEST(WriteCommand, AReadOnlyFileIsNeitherReplacedNorDeleted) {
    Drive c;
    MakeExampleTree(c);
    c.Write("a.txt", "");
    std::string old = "EDIT,\r\nc:\\                                    \r\n";
    c.Write("TROV.CFG", old);
    // The mode alone does not prevent deletion, which depends on the directory's permissions, and
    // root may write the file anyway, so the program has to respect the mode itself.
    c.SetMode("TROV.CFG", 0444);
    Session s(c, Keys({"w", "t", "t", Key::Esc}));
    s.Run();
    EXPECT_EQ(c.Read("TROV.CFG"), old);
    // A fresh scan would give six lines; 1 shows that the table from the file is still in use.
    EXPECT_EQ(s.App.Tree.TreeCount(), 1);
}
}  // namespace
