/*
 * Plays scripted sessions that press d to delete the tagged files and r to rename the highlighted
 * one, then compares the files on disk, the file list and the status texts with what is expected.
 * Each test fills a Drive before the Session runs, since the list comes from what is on the drive,
 * and looks at the results only after Run returns. OnlyReadingShown serves the tests in which a
 * command, carried out or refused, must leave no message.
 */
#include <unistd.h>

#include "fileops_fixture.h"
#include "platform/key_codes.h"

namespace {
// Deleting and renaming never speak: only the prompt and the directory
// reading write the StatusLine.
bool OnlyReadingShown(const Session& s) {
    // The count text is matched anywhere in the string because the numbers around it vary. The
    // other three must match exactly, so an error line such as "error  75" makes this false.
    for (const std::string& text : s.StatusLog)
        if (text != "reading tree..." && text != "reading directory..." && text != "rename file: " &&
            text.find(" file(s), ") == std::string::npos)
            return false;
    return true;
}
}  // namespace

TEST(DeleteCommand, DeletesTheTaggedFilesOnly) {
    Drive c;
    c.Write("a.txt", "1");
    c.Write("b.txt", "2");
    c.Write("c.txt", "3");
    // Space tags an entry and steps down by one, so a single Down skips b.txt and the tags land on
    // a.txt and c.txt.
    Session s(c, Keys({" ", Key::Down, " ", "d"}));
    s.Run();
    EXPECT_FALSE(c.Exists("a.txt"));
    EXPECT_TRUE(c.Exists("b.txt"));
    EXPECT_FALSE(c.Exists("c.txt"));
    EXPECT_EQ(s.App.List.FileCount(), 1);
    // CursorIndex counts from 1, unlike the index into FileList, so 1 is the only row left of
    // three.
    EXPECT_EQ(s.App.List.CursorIndex, 1) << "the cursor comes back into the shorter list";
    EXPECT_TRUE(OnlyReadingShown(s));
}

TEST(DeleteCommand, DeletesByTheNameOnDiskNotTheShownOne) {
    Drive c;
    c.Write("averylongname.markdown", "1");  // shown averylo~.mar, listed first
    c.Write("keep.txt", "2");
    c.Write("README.TXT", "3");  // shown readme.txt, listed last
    // Tags the first and third entries. Their shown names do not exist on disk, so a delete by the
    // shown name would miss both files.
    Session s(c, Keys({" ", Key::Down, " ", "d"}));
    s.Run();
    EXPECT_FALSE(c.Exists("averylongname.markdown"));
    EXPECT_FALSE(c.Exists("README.TXT"));
    EXPECT_EQ(c.Read("keep.txt"), "2");
    ASSERT_EQ(s.App.List.FileCount(), 1);
    EXPECT_EQ(s.App.List.FileList[0].RealName, "keep.txt");
}

TEST(DeleteCommand, ReadOnlyFileStaysSilently) {
    Drive c;
    c.Write("a.txt", "1");
    c.Write("b.txt", "2");
    c.SetMode("a.txt", 0444);
    // Upper-case D works as d does. unlink asks for write permission on the directory, not on the
    // file, so a.txt can only stay if its mode is looked at first.
    Session s(c, Keys({"a", "D"}));
    s.Run();
    EXPECT_TRUE(c.Exists("a.txt"));
    EXPECT_FALSE(c.Exists("b.txt"));
    EXPECT_TRUE(OnlyReadingShown(s));
}

TEST(DeleteCommand, NothingTaggedDeletesNothing) {
    Drive c;
    c.Write("a.txt", "1");
    Session s(c, Keys({"d"}));
    s.Run();
    // The cursor stands on a.txt, but the highlighted file does not take the place of missing
    // tags.
    EXPECT_TRUE(c.Exists("a.txt"));
}

TEST(DeleteCommand, TagAllThenDeleteEmptiesTheDirectory) {
    Drive c;
    // Names that a shell would split, expand or take for options; the delete must treat each as
    // one plain file name.
    for (const char* name : {"a", "b c", "-rf", "*", ".hidden"}) c.Write(name, "x");
    c.MakeDir("sub");
    c.Write("sub/keep", "x");
    Session s(c, Keys({"a", "d"}));
    s.Run();
    EXPECT_TRUE(s.App.List.NoFiles);
    EXPECT_FALSE(c.Exists("b c"));
    EXPECT_FALSE(c.Exists(".hidden"));
    EXPECT_TRUE(c.Exists("sub/keep"));
}

TEST(DeleteCommand, LinksGoThemselvesNotWhatTheyPointTo) {
    Drive c;
    // The target lies in a subdirectory, out of reach of tagging all, so it could only be lost by
    // following the link.
    c.Write("sub/real", "x");
    ASSERT_EQ(::symlink(c.Path("sub/real").c_str(), c.Path("link").c_str()), 0);
    ASSERT_EQ(::symlink(c.Path("gone").c_str(), c.Path("nowhere").c_str()), 0);
    Session s(c, Keys({"a", "d"}));
    s.Run();
    EXPECT_FALSE(c.Exists("link"));
    EXPECT_FALSE(c.Exists("nowhere"));
    EXPECT_EQ(c.Read("sub/real"), "x");
}

TEST(RenameCommand, RenamesOrMovesTheHighlightedFileAndNeverReplaces) {
    struct Case {
        const char* Typed;
        const char* Appears;  // the file under its new name, or null when nothing changes
    };
    // A leading backslash starts at the root of the drive, so \temp\new.txt arrives as
    // temp/new.txt. TEMP\x finds the directory temp in spite of its case.
    const Case cases[] = {
        {"b.txt", "b.txt"},
        {"new name.txt", "new name.txt"},
        {"\\temp\\new.txt", "temp/new.txt"},
        {"c:\\temp\\new.txt", "temp/new.txt"},
        {"TEMP\\x", "temp/x"},
        {"", nullptr},
        {"c.txt", nullptr},  // exists
        {"C.TXT", nullptr},  // exists in another case
        {"temp", nullptr},   // a directory
        {"\\missing\\new.txt", nullptr},
        {"d:\\new.txt", nullptr},  // another drive
        {"q:\\new.txt", nullptr},  // no such drive
    };
    for (const Case& k : cases) {
        // Both drives are built anew for each case, because a rename that works leaves no a.txt
        // for the next one.
        Drive c("C"), d("D");
        c.Write("a.txt", "1");
        c.Write("c.txt", "3");
        c.MakeDir("temp");
        Session s({&c, &d}, Keys({"r", k.Typed, Key::Enter}));
        s.Run();
        if (k.Appears) {
            EXPECT_EQ(c.Read(k.Appears), "1") << k.Typed;
            EXPECT_FALSE(c.Exists("a.txt")) << k.Typed;
        } else {
            // A refused rename leaves nothing half done: no copy on the other drive and no
            // directory made for \missing.
            EXPECT_EQ(c.Read("a.txt"), "1") << k.Typed;
            EXPECT_FALSE(d.Exists("new.txt"));
            EXPECT_FALSE(c.Exists("missing"));
        }
        EXPECT_EQ(c.Read("c.txt"), "3") << k.Typed;
        EXPECT_TRUE(OnlyReadingShown(s)) << k.Typed;
    }
}

TEST(RenameCommand, StartsEmptyAndEscChangesNothing) {
    Drive c;
    c.Write("a.txt", "1");
    // Snap records the screen while the prompt is open and nothing has been typed yet.
    Session s(c, Keys({"r", Snap, "b.txt", Key::Esc}));
    s.Run();
    EXPECT_EQ(s.Shot().Row(25), PadCut("rename file: ", 80));
    // The prompt "rename file: " takes 13 columns, so typing starts in column 14, counted from 1.
    EXPECT_EQ(s.Shot().CursorColumn, 14);
    EXPECT_TRUE(c.Exists("a.txt"));
    EXPECT_FALSE(c.Exists("b.txt"));
}

TEST(RenameCommand, WorksOnTheHighlightedFileByItsNameOnDisk) {
    Drive c;
    c.Write("a.txt", "1");
    c.Write("Long Name With Blanks.text", "2");
    // Sorted by shown name: "a.txt", then "long na~.tex".
    Session s(c, Keys({Key::Down, "r", "short.txt", Key::Enter}));
    s.Run();
    EXPECT_EQ(c.Read("short.txt"), "2");
    EXPECT_FALSE(c.Exists("Long Name With Blanks.text"));
}

TEST(RenameCommand, ReadOnlyFileMayBeRenamed) {
    Drive c;
    c.Write("a.txt", "1");
    // A rename changes the directory and not the file, so the mode that protects a file from d
    // does not hold it back.
    c.SetMode("a.txt", 0444);
    Session s(c, Keys({"r", "b.txt", Key::Enter}));
    s.Run();
    EXPECT_TRUE(c.Exists("b.txt"));
}
