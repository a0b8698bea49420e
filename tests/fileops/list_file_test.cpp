#include "fileops_fixture.h"
#include "platform/key_codes.h"

TEST(ListFileCommand, WritesTheTaggedNamesPaddedToTwelve) {
    Drive c;
    c.Write("a.b", "");
    c.Write("middle.txt", "");
    c.Write("readme.txt", "");
    Session s(c, Keys({" ", Key::Down, Key::Down, " ", "l", "list.txt", Key::Enter}));
    s.Run();
    EXPECT_EQ(c.Read("list.txt"), "a.b         \r\nreadme.txt  \r\n");
    ASSERT_EQ(s.App.List.FileCount(), 4) << "the list file shows after the reading";
    EXPECT_EQ(EntryName(s.App.List.FileList[1]), "list.txt");
    for (const FileEntry& e : s.App.List.FileList) EXPECT_FALSE(IsTagged(e));
}

TEST(ListFileCommand, NothingTaggedWritesAnEmptyFile) {
    Drive c;
    c.Write("a.b", "");
    Session s(c, Keys({"L", "list.txt", Key::Enter}));
    s.Run();
    EXPECT_TRUE(c.Exists("list.txt"));
    EXPECT_EQ(c.Read("list.txt"), "");
}

TEST(ListFileCommand, ReplacesAnExistingFileWithoutAQuestion) {
    Drive c;
    c.Write("a.b", "");
    c.Write("sub/list.txt", "old contents");
    Session s(c, Keys({"a", "l", "sub\\list.txt", Key::Enter}));
    s.Run();
    EXPECT_EQ(c.Read("sub/list.txt"), "a.b         \r\n");
}

TEST(ListFileCommand, WhatCannotBeWrittenIsSilentlyMissing) {
    const char* cases[] = {"ro.txt", "sub", "missing\\list.txt", "q:\\list.txt"};
    for (const char* typed : cases) {
        Drive c;
        c.Write("a.b", "");
        c.Write("ro.txt", "keep");
        c.SetMode("ro.txt", 0444);
        c.MakeDir("sub");
        Session s(c, Keys({"a", "l", typed, Key::Enter}));
        s.Run();
        EXPECT_EQ(c.Read("ro.txt"), "keep") << typed;
        EXPECT_FALSE(c.Exists("missing")) << typed;
        for (const std::string& text : s.StatusLog)
            EXPECT_TRUE(text == "reading directory..." || text == "list file: " ||
                        text.find(" file(s), ") != std::string::npos)
                << text;
    }
}

TEST(ListFileCommand, EscWritesNothingButClearsTheTags) {
    Drive c;
    c.Write("a.b", "");
    Session s(c, Keys({" ", "l", "list.txt", Key::Esc}));
    s.Run();
    EXPECT_FALSE(c.Exists("list.txt"));
    EXPECT_FALSE(IsTagged(s.App.List.FileList[0]));
}

TEST(ListFileCommand, NamesAreWrittenAsShownInTheList) {
    Drive c;
    c.Write("caf\xc3\xa9.txt", "");
    c.Write("A Long Name With Blanks.markdown", "");
    Session s(c, Keys({"a", "l", "list", Key::Enter}));
    s.Run();
    EXPECT_EQ(c.Read("list"), "a long ~.mar\r\ncaf\xc3\xa9.txt    \r\n");
}
