#include <gtest/gtest.h>

#include "filelist/entry_format.h"
#include "platform/key_codes.h"
#include "session.h"

namespace {

// A drive holding files f01 .. fNN.
void MakeFiles(Drive& c, int count) {
    for (int i = 1; i <= count; ++i) c.Write((i < 10 ? "f0" : "f") + std::to_string(i), "x");
}

const std::string Tag = "\u25BA";  // the tag mark's glyph

}  // namespace

TEST(BrowseFiles, SpaceTagsAndMovesOn) {
    Drive c;
    MakeFiles(c, 30);
    // Space on entry 23 tags it and flips to the page holding 24.
    Session s(c, Keys({Key::Right, Key::Up, " ", "q"}));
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
    EXPECT_EQ(s.Row(2).substr(0, 9), Tag + "f01   ");
    EXPECT_EQ(s.Screen.At(2, 1).Attr, 0x1F);
    EXPECT_EQ(s.Screen.At(3, 1).Attr, 0x70);
    EXPECT_EQ(s.Screen.At(3, 44).Attr, 0x70);
    EXPECT_EQ(s.Screen.At(3, 45).Attr, 0x1F);
}

TEST(BrowseFiles, TagAllAndClearTagsKeepTheHighlight) {
    Drive c;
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
    EXPECT_EQ(t.App.List.CurrentRealName, "Readme.TXT");
}
