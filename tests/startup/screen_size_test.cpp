#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "session.h"

namespace {

std::string Blank(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// 71 files: one long name first, then f001 to f070, each of 7 bytes.
const std::string LongName = "a-rather-long-file-name-for-wide-screens.txt";

void MakeFiles(Drive& d) {
    d.Write(LongName, "content");
    for (int i = 1; i <= 70; ++i) {
        std::string n = std::to_string(1000 + i).substr(1);
        d.Write("f" + n, "content");
    }
}

std::string EntryNamed(int index) { return " f" + std::to_string(1000 + index - 1).substr(1); }

}  // namespace

// Where every part of the file manager's screen goes on terminals of many sizes.
TEST(ScreenSize, TheLayoutFollowsTheTerminal) {
    struct Case {
        int rows, columns;
        int listRows;     // the list's rows, from row 2
        int panelColumn;  // the help panel's and (less one) the tree's column
        int sizeColumn;   // where the size column of a row begins
    };
    const Case cases[] = {
        {24, 80, 22, 47, 17},  {25, 80, 23, 47, 17},    {50, 80, 47, 47, 17},
        {40, 100, 38, 67, 37}, {60, 200, 58, 167, 137},
    };
    for (const Case& c : cases) {
        Drive d;
        MakeFiles(d);
        Session s(d, Keys({Snap, "t", Snap, Key::Esc, Key::Enter, Snap, Key::Esc, Key::Esc}), "/H");
        s.Screen.SetSize(c.rows, c.columns);
        s.Run();
        std::string size = std::to_string(c.rows) + "x" + std::to_string(c.columns);
        const ScreenShot& list = s.Shot(0);
        ASSERT_EQ(list.Glyphs.size(), static_cast<std::size_t>(c.rows)) << size;
        EXPECT_TRUE(list.Row(c.rows).starts_with(" 71 file(s), 497 bytes")) << size;
        EXPECT_EQ(list.Row(1 + c.listRows).substr(0, 5), EntryNamed(c.listRows)) << size;
        if (c.listRows + 2 < c.rows) {
            EXPECT_EQ(list.Row(c.listRows + 2), Blank(c.columns)) << size;
        }
        // The name column takes the extra width: the size column moves right,
        // and a long name shows more of itself.
        EXPECT_EQ(list.Row(2).substr(static_cast<std::size_t>(c.sizeColumn - 1), 8), "7       ") << size;
        EXPECT_EQ(list.Row(2).substr(static_cast<std::size_t>(c.sizeColumn - 4), 3), "   ") << size;
        if (c.columns >= 200) {
            EXPECT_EQ(list.Row(2).substr(1, LongName.size()), LongName) << size;
        }
        // At 24 rows the panel's title gives way for its last row.
        int editRow = c.rows < 25 ? 2 : 3;
        EXPECT_EQ(list.Row(editRow).substr(static_cast<std::size_t>(c.panelColumn - 1), 17),
                  "Edit current file")
            << size;
        EXPECT_EQ(list.Row(editRow + 21).substr(static_cast<std::size_t>(c.panelColumn - 1), 10),
                  "Esc - exit")
            << size;
        // The panel stays above the StatusLine.
        EXPECT_EQ(list.Row(c.rows).find("Esc - exit"), std::string::npos) << size;
        const ScreenShot& tree = s.Shot(1);
        EXPECT_EQ(tree.Row(1).substr(static_cast<std::size_t>(c.panelColumn - 2), 10), "tree of c:")
            << size;
        EXPECT_EQ(tree.Attr(2, c.panelColumn - 1), 0x70) << size;
        const ScreenShot& viewer = s.Shot(2);
        EXPECT_EQ(viewer.Row(1), "content" + Blank(c.columns - 7)) << size;
        EXPECT_TRUE(viewer.Row(c.rows).starts_with("a-rathe~.txt (f)ind")) << size;
        EXPECT_EQ(s.Screen.CursorRow(), c.rows) << size;
    }
}

// Below 80x24 nothing of the layout is drawn; what is typed meanwhile acts
// once the terminal has grown.
TEST(ScreenSize, ASmallTerminalSaysSoUntilItGrows) {
    Drive d;
    MakeFiles(d);
    Session s(d, Keys({Snap, Key::Down, Key::Space, "h", Key::Resize, Snap, Key::Esc}));
    s.Screen.SetSize(20, 60);
    s.Keyboard.AfterSnap = [&s](std::size_t shot) {
        if (shot == 0) s.Screen.SetSize(25, 80);
    };
    s.Run();
    const ScreenShot& small = s.Shot(0);
    EXPECT_EQ(small.Row(1), "terminal too small" + Blank(42));
    for (int row = 2; row <= 20; ++row) EXPECT_EQ(small.Row(row), Blank(60)) << row;
    EXPECT_FALSE(small.CursorVisible);
    const ScreenShot& grown = s.Shot(1);
    EXPECT_EQ(grown.Row(1).substr(0, 17), " directory of c:\\");
    EXPECT_EQ(grown.Row(3).substr(0, 7), "\u25BAf001");
    EXPECT_EQ(grown.Attr(4, 1), 0x70);
    EXPECT_EQ(grown.Row(3).substr(48, 17), "Edit current file");
    EXPECT_TRUE(grown.Row(25).starts_with(" 71 file(s)"));
    EXPECT_EQ(s.Keyboard.Overruns(), 0);
}

// A resize while a screen waits for keys lays that screen out again at once,
// with everything under it, and keeps its state.
TEST(ScreenSize, AResizeRedrawsTheListTheTreeAndTheViewer) {
    Drive d;
    MakeFiles(d);
    Session s(d, Keys({Key::Down, Key::Down, Snap, Key::Resize, Snap,             // the list
                       "t", Snap, Key::Resize, Snap, Key::Esc,                    // the tree
                       Key::Enter, Key::Down, Snap, Key::Resize, Snap, Key::Esc,  // the viewer
                       Snap, Key::Esc}));
    s.Keyboard.AfterSnap = [&s](std::size_t shot) {
        if (shot == 0) s.Screen.SetSize(40, 100);
        if (shot == 2) s.Screen.SetSize(24, 80);
        if (shot == 4) s.Screen.SetSize(30, 90);
    };
    std::string lines;
    for (int i = 1; i <= 100; ++i) lines += "line " + std::to_string(i) + "\n";
    d.Write("f002", lines);
    s.Run();
    const ScreenShot& list = s.Shot(1);
    EXPECT_EQ(list.Row(1).substr(0, 17), " directory of c:\\");
    EXPECT_EQ(list.Row(4).substr(0, 5), " f002");
    EXPECT_EQ(list.Attr(4, 1), 0x70);
    EXPECT_EQ(list.Attr(4, 64), 0x70) << "the bar is as wide as the row";
    EXPECT_EQ(list.Row(39).substr(0, 5), EntryNamed(38));
    EXPECT_TRUE(list.Row(40).starts_with(" 71 file(s)"));
    const ScreenShot& tree = s.Shot(3);
    EXPECT_EQ(tree.Row(1).substr(45, 10), "tree of c:");
    EXPECT_EQ(tree.Attr(2, 46), 0x70);
    EXPECT_EQ(tree.Row(4).substr(0, 5), " f002") << "the list stays beside the tree";
    EXPECT_TRUE(tree.Row(24).starts_with(" 71 file(s)"));
    EXPECT_EQ(tree.Row(23).substr(0, 5), EntryNamed(22));
    const ScreenShot& viewer = s.Shot(5);
    EXPECT_EQ(viewer.Row(1), "line 2" + Blank(84));
    EXPECT_EQ(viewer.Row(29), "line 30" + Blank(83));
    EXPECT_TRUE(viewer.Row(30).starts_with("f002 (f)ind"));
    const ScreenShot& back = s.Shot(6);
    EXPECT_EQ(back.Row(4).substr(0, 5), " f002");
    EXPECT_EQ(back.Row(29).substr(0, 5), EntryNamed(28));
    EXPECT_EQ(s.Keyboard.Overruns(), 0);
}

// A field being edited moves to the new StatusLine with its prompt and all
// that was typed, and typing goes on where it was.
TEST(ScreenSize, AResizeKeepsWhatWasTypedInAField) {
    Drive d;
    d.Write("old.txt", "x");
    Session s(
        d, Keys({"r", "ne", Snap, Key::Resize, Snap, Key::Resize, Snap, "w.txt", Key::Enter, Key::Esc}));
    s.Keyboard.AfterSnap = [&s](std::size_t shot) {
        if (shot == 0) s.Screen.SetSize(40, 100);
        if (shot == 1) s.Screen.SetSize(24, 80);
    };
    s.Run();
    EXPECT_TRUE(d.Exists("new.txt"));
    EXPECT_FALSE(d.Exists("old.txt"));
    for (auto [n, row] : {std::pair{1, 40}, std::pair{2, 24}}) {
        const ScreenShot& shot = s.Shot(static_cast<std::size_t>(n));
        EXPECT_EQ(shot.Row(row).substr(0, 15), "rename file: ne") << row;
        EXPECT_EQ(shot.CursorRow, row);
        EXPECT_EQ(shot.CursorColumn, 16);
        EXPECT_TRUE(shot.CursorVisible);
        EXPECT_EQ(shot.Row(2).substr(0, 8), " old.txt") << row;
        EXPECT_EQ(shot.Attr(2, 1), 0x70) << row;
    }
    EXPECT_EQ(s.Keyboard.Overruns(), 0);
}
