/*
 * Plays key scripts to the file list over small drives and checks where the highlight lands, what
 * is tagged and what is drawn. Row 1 is the heading, so the 25-row layout shows 23 entries on rows
 * 2 to 24, and its pages start at entries 1, 24 and 47. CursorIndex counts from 1, but FileList
 * from 0. Snap takes a picture in the middle of a script, to be checked after Run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filelist/entry_format.h"
#include "platform/key_codes.h"
#include "session.h"

namespace {

// A drive holding files f01 .. fNN.
void MakeFiles(Drive& c, int count) {
    // The leading zero makes the sorted order the numeric one, which holds up to 99 files.
    for (int i = 1; i <= count; ++i) c.Write((i < 10 ? "f0" : "f") + std::to_string(i), "x");
}

const std::string Tag = "\u25BA";  // the tag mark's glyph

}  // namespace

TEST(BrowseFiles, SpaceTagsAndMovesOn) {
    Drive c;
    MakeFiles(c, 30);
    // Space on entry 23 tags it and flips to the page holding 24.
    Session s(c, Keys({Key::Right, Key::Up, " ", "q"}));
    // Right goes from entry 1 to 24, and Up back to 23, the last one of the first page.
    s.Run();
    EXPECT_EQ(s.App.List.CursorIndex, 24);
    EXPECT_EQ(EntryRow(s.App.List.FileList[22])[0], '\x10');
    EXPECT_EQ(s.Row(2).substr(0, 5), " f24 ");
}

TEST(BrowseFiles, SpaceOnTheLastEntryStaysThere) {
    Drive c;
    MakeFiles(c, 3);
    Session s(c, Keys({Key::Down, Key::Down, " ", "q", " ", "q"}));
    s.Run();
    EXPECT_EQ(s.App.List.CursorIndex, 3);
    EXPECT_EQ(EntryRow(s.App.List.FileList[2])[0], ' ');  // tagged, then untagged
}

TEST(BrowseFiles, TagMarkAndHighlightAreDrawn) {
    Drive c;
    MakeFiles(c, 3);
    Session s(c, Keys({" "}));
    s.Run();
    // The glyph is three bytes in UTF-8, so these nine bytes are seven columns.
    EXPECT_EQ(s.Row(2).substr(0, 9), Tag + "f01   ");
    EXPECT_EQ(s.Screen.At(2, 1).Attr, 0x1F);
    // Space moved the bar on to f02; it covers the 44 columns of an entry and stops there.
    EXPECT_EQ(s.Screen.At(3, 1).Attr, 0x70);
    EXPECT_EQ(s.Screen.At(3, 44).Attr, 0x70);
    EXPECT_EQ(s.Screen.At(3, 45).Attr, 0x1F);
}

TEST(BrowseFiles, TagAllAndClearTagsKeepTheHighlight) {
    Drive c;
    // More files than a page holds, so entries off the screen have to be tagged too.
    MakeFiles(c, 40);
    Session s(c, Keys({Key::Down, "A", "q"}));
    s.Run();
    for (const auto& e : s.App.List.FileList) EXPECT_EQ(EntryRow(e)[0], '\x10');
    EXPECT_EQ(s.App.List.CursorIndex, 2);

    Session k(c, Keys({"a", "k"}));
    k.Run();
    for (const auto& e : k.App.List.FileList) EXPECT_EQ(EntryRow(e)[0], ' ');
}

TEST(BrowseFiles, CurrentFileIsTheHighlightedEntry) {
    Drive c;
    c.Write("Readme.TXT", "");
    c.Write("zeta", "");
    Session s(c, Keys({Key::Down, Key::PgDn}));
    s.Run();
    EXPECT_EQ(s.App.List.CurrentFile, "zeta");
    Session t(c, Keys({Key::PgUp}));
    t.Run();
    EXPECT_EQ(t.App.List.CurrentFile, "readme.txt");
    // The shown name is in lower case; the name on disk keeps its own.
    EXPECT_EQ(t.App.List.CurrentRealName, "Readme.TXT");
}

// PgDn and PgUp page as Right and Left do; Home and End go to the ends. None
// of them ends the browse: the loop never sees them.
TEST(BrowseFiles, PagingKeysMoveTheBar) {
    struct Case {
        int count;
        std::vector<int> keys;
        int index;    // the highlighted entry
        int topFile;  // the entry shown on row 2
    };
    // PgDn keeps the place on the page, 2 to 25, and on the last page goes to the last entry: 1,
    // 24, 47, 60. PgUp goes back 23, from 60 to 37, and on the first page goes to entry 1. The
    // burst steps through 24, 47, 48, 60 and 37.
    const Case cases[] = {
        {1, {Key::PgDn}, 1, 1},
        {1, {Key::End}, 1, 1},
        {1, {Key::PgUp, Key::Home}, 1, 1},
        {23, {Key::PgDn}, 23, 1},
        {23, {Key::End}, 23, 1},
        {23, {Key::End, Key::PgUp}, 1, 1},
        {23, {Key::End, Key::Home}, 1, 1},
        {60, {Key::PgDn}, 24, 24},
        {60, {Key::PgDn, Key::PgDn, Key::PgDn}, 60, 47},
        {60, {Key::Down, Key::PgDn, Key::Down}, 26, 24},
        {60, {Key::End}, 60, 47},
        {60, {Key::End, Key::PgUp}, 37, 24},
        {60, {Key::End, Key::Home}, 1, 1},
        {60, {Key::Down, Key::Down, Key::PgUp}, 1, 1},
        {60, {Key::PgDn, Key::Down, Key::PgUp}, 2, 1},
        {60, ScriptedKeyboard::Burst({Key::PgDn, Key::PgDn, Key::Down, Key::End, Key::PgUp}), 37, 24},
    };
    for (const Case& k : cases) {
        Drive c;
        MakeFiles(c, k.count);
        std::vector<int> keys = k.keys;
        keys.insert(keys.end(), {Snap, Key::Esc});
        Session s(c, keys);
        s.Run();
        std::string name = (k.index < 10 ? "f0" : "f") + std::to_string(k.index);
        std::string top = (k.topFile < 10 ? "f0" : "f") + std::to_string(k.topFile);
        // Entry 37 on the page that starts at 24 is on row 15.
        int barRow = 2 + k.index - k.topFile;
        const ScreenShot& shot = s.Shot();
        std::string label = std::to_string(k.count) + " files, case ending on " + name;
        EXPECT_EQ(s.App.List.CursorIndex, k.index) << label;
        EXPECT_EQ(s.App.List.CurrentFile, name) << label;
        EXPECT_EQ(shot.Row(2).substr(0, 5), " " + top + " ") << label;
        EXPECT_EQ(shot.Row(barRow).substr(0, 5), " " + name + " ") << label;
        // Checks all the list rows, so a bar left behind at an old place fails too.
        for (int row = 2; row <= 24; ++row)
            EXPECT_EQ(shot.Attr(row, 1), row == barRow ? 0x70 : 0x1F) << label << ", row " << row;
        EXPECT_EQ(s.Keyboard.Overruns(), 0) << label;
    }
}

// In the 50-row layout a page is 47 entries.
TEST(BrowseFiles, PagingKeysPageByFortySevenInTheFiftyRowLayout) {
    Drive c;
    MakeFiles(c, 99);
    // Pages start at 1, 48 and 95 here. End puts entry 99 on row 2 + 99 - 95 = 6; PgUp goes back
    // 47 to entry 52, which is on row 6 of its own page.
    Session s(c, Keys({Key::PgDn, Snap, Key::End, Snap, Key::PgUp, Snap, Key::Esc}), "", 50);
    s.Run();
    EXPECT_EQ(s.Shot(0).Row(2).substr(0, 5), " f48 ");
    EXPECT_EQ(s.Shot(0).Attr(2, 1), 0x70);
    EXPECT_EQ(s.Shot(1).Row(2).substr(0, 5), " f95 ");
    EXPECT_EQ(s.Shot(1).Attr(6, 1), 0x70);  // f99, the last
    EXPECT_EQ(s.Shot(2).Row(2).substr(0, 5), " f48 ");
    EXPECT_EQ(s.Shot(2).Attr(6, 1), 0x70);  // f52
    EXPECT_EQ(s.App.List.CursorIndex, 52);
}
