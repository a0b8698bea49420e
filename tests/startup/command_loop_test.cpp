/*
 * Runs the whole program on scripted keys and checks its command loop, help panel, start-up layout
 * and header row. A test writes files to a Drive, hands a Session the keys and perhaps a command
 * tail, and calls Run, which returns when the program ends. Snap among the keys records the screen
 * at that point, to be read through Shot. Row and Screen, read after Run, show what the exit path
 * left behind, so anything visible only while the program runs has to be checked in a shot.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/cp437.h"
#include "filelist/entry_format.h"
#include "platform/key_codes.h"
#include "screen/screen_writer.h"
#include "session.h"

namespace {
std::string Blank(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
}  // namespace

TEST(CommandLoop, EscEndsAtOnceAndTheExitPathClearsTheBottomRow) {
    Drive c;
    c.Write("a.txt", "1");
    Session s(c, Keys({Key::Esc}));
    s.Run();
    EXPECT_EQ(s.Keyboard.Overruns(), 0);
    // Row 25 held the status line during the run. It ends blank in 0x07, with a visible cursor at
    // its start.
    EXPECT_EQ(s.Row(25), Blank(80));
    EXPECT_EQ(s.Screen.At(25, 1).Attr, 0x07);
    EXPECT_EQ(s.Screen.At(25, 80).Attr, 0x07);
    EXPECT_EQ(s.Screen.CursorRow(), 25);
    EXPECT_EQ(s.Screen.CursorColumn(), 1);
    EXPECT_TRUE(s.Screen.CursorVisible());
    EXPECT_EQ(s.Row(2).substr(0, 6), " a.txt");  // the rest of the screen stays
    EXPECT_EQ(s.Screen.At(2, 1).Attr, 0x70);
}

TEST(CommandLoop, KeysWithoutACommandChangeNothing) {
    Drive c;
    for (const char* n : {"a", "b", "c"}) c.Write(n, "");
    // Down goes first, so the cursor stands on entry 2 and a key that moved or reset it would
    // show.
    Session s(c, Keys({Key::Down, "q", Key::Del, Key::F1, Key::Ins, Key::Tab, "9", Key::Esc}));
    s.Run();
    EXPECT_EQ(s.App.List.CursorIndex, 2);
    EXPECT_EQ(s.App.List.CurrentFile, "b");
    EXPECT_EQ(s.Keyboard.Overruns(), 0);
}

// Ctrl-L draws the screen again from what the program holds: the list, the
// tree and the viewer stay as they were, the tree and the viewer open.
TEST(CommandLoop, CtrlLRepaintsTheListTheTreeAndTheViewer) {
    struct Case {
        const char* screen;
        std::vector<int> before;
        int escapes;
    };
    // The number is how many Esc it takes to end the program: one from the list, two when the tree
    // or the viewer has to be closed first.
    const Case cases[] = {
        {"list", Keys({Key::Down}), 1},
        {"tree", Keys({"t", Key::Down}), 2},
        {"viewer", Keys({Key::Down, Key::Enter, Key::Down}), 2},
    };
    for (const Case& k : cases) {
        Drive c;
        c.Write("a", "");
        c.Write("b.txt", "line 1\nline 2\nline 3\n");
        c.MakeDir("sub");
        std::vector<int> keys = k.before;
        keys.insert(keys.end(), {Snap, Key::CtrlL, Snap});
        keys.insert(keys.end(), static_cast<std::size_t>(k.escapes), Key::Esc);
        Session s(c, keys);
        s.Run();
        EXPECT_EQ(s.Screen.Repaints, 1) << k.screen;
        EXPECT_EQ(s.Shot(1).Glyphs, s.Shot(0).Glyphs) << k.screen;
        EXPECT_EQ(s.Shot(1).Cells, s.Shot(0).Cells) << k.screen;
        EXPECT_EQ(s.Keyboard.Overruns(), 0) << k.screen;
    }
}

TEST(CommandLoop, LettersWorkInEitherCase) {
    Drive c;
    c.Write("a", "");
    c.Write("b", "");
    Session s(c, Keys({"a", Key::Esc}));
    s.Run();
    // The lower-case a runs the command that tags all files; the row of a tagged entry begins with
    // character 16.
    EXPECT_EQ(EntryRow(s.App.List.FileList[1])[0], '\x10');
}

TEST(CommandLoop, NewReadShowsFilesMadeMeanwhile) {
    Drive c;
    c.Write("a", "");
    Session s(c, Keys({Snap, "n", Snap, Key::Esc}));
    // Called with the number of the shot just taken, which places the new file between the first
    // reading and the N command.
    s.Keyboard.AfterSnap = [&](std::size_t shot) {
        if (shot == 0) c.Write("b", "");  // after the first reading, before N
    };
    s.Run();
    EXPECT_EQ(s.Shot(0).Row(2).substr(0, 3), " a ");
    EXPECT_EQ(s.Shot(0).Row(3).substr(0, 3), "   ") << "b is not listed before N";
    EXPECT_EQ(s.Shot(1).Row(3).substr(0, 3), " b ");
    EXPECT_EQ(s.App.List.FileCount(), 2);
}

TEST(CommandLoop, EmptyDirectoryWaitsForOneKeyAndRunsIt) {
    Drive c;
    c.MakeDir("sub");
    // A directory without files still waits for a key. The h does double duty: it ends that wait
    // and then runs as a command, so a single Esc is enough to finish.
    Session s(c, Keys({"h", Key::Esc}));
    s.Run();
    EXPECT_TRUE(s.App.Loop.HelpShown);
    EXPECT_EQ(s.App.List.CursorIndex, 1);
    EXPECT_EQ(s.Keyboard.Overruns(), 0);
}

TEST(CommandLoop, EscInAnEmptyDirectoryEnds) {
    Drive c;
    Session s(c, Keys({Key::Esc}));
    s.Run();
    EXPECT_EQ(s.Keyboard.Overruns(), 0);
    EXPECT_EQ(s.Row(2).substr(0, 9), " no files");
}

TEST(HelpPanel, ColoursAndPlace) {
    struct Case {
        const char* tail;
        bool noColour;
        std::uint8_t normal, hilight;
    };
    // Either the /b switch or the noColour argument of Run is enough to give the monochrome pair.
    const Case cases[] = {{"", false, 0x1F, 0x1E}, {"/b", false, 0x07, 0x0F}, {"", true, 0x07, 0x0F}};
    for (const Case& c : cases) {
        Drive d;
        d.Write("a", "");
        Session s(d, Keys({"h", Snap, Key::Esc}), c.tail);
        s.Run(c.noColour);
        const ScreenShot& shot = s.Shot();
        // Row text is indexed from 0 and Attr from 1, so offset 46 and column 47 are the same
        // place, the panel's first column. The highlighted letter follows from it: the A in "tag
        // All files" is at offset 4, hence column 51.
        EXPECT_EQ(shot.Row(2).substr(46, 24), "- TROV Command Summery -");
        EXPECT_EQ(shot.Row(13).substr(46, 20), "eXecute current file");
        EXPECT_EQ(shot.Row(24).substr(46, 11), "Esc - exit ");
        EXPECT_EQ(shot.Attr(2, 49), c.normal);  // the title has no highlight
        EXPECT_EQ(shot.Attr(13, 47), c.normal);
        EXPECT_EQ(shot.Attr(13, 48), c.hilight);  // the X
        EXPECT_EQ(shot.Attr(14, 51), c.hilight);  // tag All
        EXPECT_EQ(shot.Attr(19, 70), c.hilight);  // Path
        EXPECT_EQ(shot.Attr(19, 47), c.normal);
        EXPECT_EQ(shot.Attr(22, 47), c.normal);  // Enter - view text file
        EXPECT_EQ(shot.Attr(12, 79), c.normal);
    }
}

TEST(HelpPanel, SwitchShowsItEveryPassWithoutSettingHelpShown) {
    Drive d;
    d.Write("a", "");
    // The switch draws the same panel as the H key but leaves HelpShown false, and the run ends
    // with row 25 cleared rather than with the banner that follows the H key.
    Session s(d, Keys({Snap, Key::Esc}), "/H");
    s.Run();
    EXPECT_EQ(s.Shot().Row(3).substr(46, 17), "Edit current file");
    EXPECT_FALSE(s.App.Loop.HelpShown);
    EXPECT_EQ(s.Row(25), Blank(80));
}

TEST(StartUp, LayoutFollowsTheScreenRows) {
    struct Case {
        int rows;
        const char* tail;
        bool fifty;
        int statusRow;
    };
    // Only 50 rows without /v turn on FiftyLineMode. With /v the status line stays in row 25 even
    // on the taller screen, while 43 rows use their last row without that mode. "/V/B" is one word
    // that holds both switches.
    const Case cases[] = {{50, "", true, 50},
                          {50, "/v", false, 25},
                          {43, "", false, 43},
                          {25, "", false, 25},
                          {50, "/V/B", false, 25}};
    for (const Case& c : cases) {
        Drive d;
        d.Write("a", "");
        Session s(d, Keys({Snap, Key::Esc}), c.tail, c.rows);
        s.Run();
        EXPECT_EQ(s.App.Con.FiftyLineMode, c.fifty) << c.rows << c.tail;
        EXPECT_TRUE(s.Shot().Row(c.statusRow).starts_with(" 1 file(s), 0 bytes, 2,048 bytes on disk"))
            << c.rows << c.tail;
    }
}

TEST(StartUp, MonochromeEverywhereWithB) {
    Drive d;
    d.Write("a", "");
    Session s(d, Keys({Snap, Key::Esc}), "/b");
    s.Run();
    // In turn: the header, the status line, the cursor bar and an empty cell beside the list. The
    // bar is 0x70 with colours and without.
    EXPECT_EQ(s.Shot().Attr(1, 1), 0x07);
    EXPECT_EQ(s.Shot().Attr(25, 1), 0x07);
    EXPECT_EQ(s.Shot().Attr(2, 1), 0x70);
    EXPECT_EQ(s.Shot().Attr(3, 50), 0x07);
}

TEST(StartUp, HomeDirIsTheStartDirectory) {
    Drive d;
    d.Write("Proj/Src/a", "");
    Session s(d, Keys({Key::Esc}));
    // The path is given in lower case, yet HomeDir must carry the spelling on the drive. The root
    // keeps its trailing backslash; a directory below it has none.
    ASSERT_EQ(s.Files.ChangeDirectory("proj\\src"), 0);
    s.Run();
    EXPECT_EQ(s.App.Loop.HomeDir, "C:\\Proj\\Src");
    Session root(d, Keys({Key::Esc}));
    root.Run();
    EXPECT_EQ(root.App.Loop.HomeDir, "C:\\");
}

TEST(StartUp, FiftyLineListUsesFortySevenRows) {
    Drive d;
    // Fifty files, f10 to f59. The first page of 47 ends at f56, so Right goes from entry 1 to 48,
    // which is f57 at the top of a page of three.
    for (int i = 10; i < 60; ++i) d.Write("f" + std::to_string(i), "");
    Session s(d, Keys({Key::Right, Snap, Key::Esc}), "", 50);
    s.Run();
    EXPECT_EQ(s.Shot().Row(2).substr(0, 4), " f57");
    EXPECT_EQ(s.Shot().Row(4).substr(0, 4), " f59");
    EXPECT_EQ(s.Shot().Attr(2, 1), 0x70);
}

TEST(HelpPanel, BannerAfterHelpWasShown) {
    Drive c;
    c.Write("a", "");
    Session s(c, Keys({"h", Key::Esc}));
    s.Run();
    EXPECT_EQ(s.Row(1), Blank(80));
    EXPECT_EQ(s.Screen.At(1, 1).Attr, 0x07);
    // Entries of the list begin with a space or a tag mark, so text starting in column 1 shows
    // that the list has made way for the banner.
    EXPECT_FALSE(s.Row(2).starts_with(' '));
    EXPECT_FALSE(s.Row(3).starts_with(' '));
    EXPECT_EQ(s.Row(4), Blank(80));
    EXPECT_EQ(s.Screen.CursorRow(), 5);
    EXPECT_EQ(s.Row(6), Blank(80));
}

TEST(HelpPanel, EveryLineAsWritten) {
    const char* lines[] = {
        "- TROV Command Summery -",
        "Edit current file",
        "Copy tagged files",
        "Move tagged files",
        "Delete tagged files",
        "Rename current file",
        "Zip tagged files",
        "Unzip current file",
        "View contents of zip file",
        "Klear all tags",
        "Swap home and current directories",
        "eXecute current file",
        "tag All files",
        "Tree display",
        "Write tree and setup to \\trov.cfg",
        "Help screen",
        "make List file",
        "change to new drive or Path spec",
        "New directory read",
        "Os shell",
        "Enter - view text file",
        "Space bar - tag file",
        "Esc - exit",
    };
    Drive d;
    d.Write("a", "");
    Session s(d, Keys({"h", Snap, Key::Esc}));
    s.Run();
    // The 23 lines fill rows 2 to 24, which leaves row 25 to the status line.
    int row = 2;
    for (const char* line : lines) {
        // Columns 46 and 80 stay blank around every line of the panel.
        EXPECT_EQ(s.Shot().Row(row).substr(45), " " + PadCut(line, 34)) << "row " << row;
        ++row;
    }
}

// A directory path longer than the row loses its middle, not its end (the
// current directory's own name), both as the directory is read and as the
// loop redraws the row.
TEST(HeaderRow, ALongPathIsCutAtTheLastColumn) {
    Drive c;
    std::string dosPath = "C:";
    std::string hostPath;
    // Builds a path of exactly 120 characters. Each step adds a backslash and nine characters:
    // eleven steps bring "C:" to 112, and the last name is cut to seven, "dir1000", to make up the
    // rest. hostPath names the same directories with forward slashes for writing the file.
    for (int n = 0; dosPath.size() < 120; ++n) {
        std::string name = "dir" + std::to_string(100000 + n);
        name.resize(std::min(name.size(), 120 - dosPath.size() - 1));
        dosPath += "\\" + name;
        hostPath += (hostPath.empty() ? "" : "/") + name;
    }
    ASSERT_EQ(dosPath.size(), 120u);
    c.Write(hostPath + "/a", "");
    // The first shot shows the header as the directory is read, the second as the loop redraws it
    // after h.
    Session s(c, Keys({Snap, "h", Snap, Key::Esc}));
    ASSERT_EQ(s.Files.ChangeDirectory(dosPath), 0);
    s.Run();
    std::string whole = " directory of " + Cp437::Lower(dosPath);
    std::string lastName = whole.substr(whole.rfind('\\'));
    for (std::size_t n = 0; n < 2; ++n) {
        std::string header = s.Shot(n).Row(1);
        // Without the padding the header ends in its last name, which the checks below compare.
        header.erase(header.find_last_not_of(' ') + 1);
        const ScreenShot& shot = s.Shot(n);
        EXPECT_TRUE(header.starts_with(" directory of c:\\...\\")) << header;
        EXPECT_TRUE(header.ends_with(lastName)) << header;
        // What follows the dots must be an unbroken tail of the full path, so only one piece is
        // missing.
        EXPECT_TRUE(whole.ends_with(header.substr(header.find("...") + 3))) << header;
        // The tail starts at a backslash, so up to nine columns may stay unused when one more name
        // of ten characters with its backslash does not fit.
        EXPECT_GE(header.size(), 70u) << header;
        EXPECT_EQ(shot.Row(2).substr(0, 2), " a") << n;
        EXPECT_EQ(shot.Row(2).substr(44, 2), Blank(2)) << n;
    }
    // A header longer than 80 columns would run on into row 2, so the part of that row beside the
    // list is checked in both shots.
    EXPECT_EQ(s.Shot(0).Row(2).substr(44), Blank(36));
    EXPECT_EQ(s.Shot(1).Row(2).substr(44), Blank(2) + PadCut("- TROV Command Summery -", 34));
}
