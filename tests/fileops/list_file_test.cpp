/*
 * Plays the l command, which writes the names of the tagged files to a file named at a prompt, and
 * compares that file exactly. Each test builds a Drive, sends keys through a Session and reads the
 * result after Run. In these tests a line is the shown name padded to twelve characters and ended
 * with CR LF. Where the list cannot or must not be written, whatever stood at the target has to be
 * there unchanged: a read-only file, a fifo, a link or an older list.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fileops_fixture.h"
#include "platform/key_codes.h"

TEST(ListFileCommand, WritesTheTaggedNamesPaddedToTwelve) {
    Drive c;
    c.Write("a.b", "");
    c.Write("middle.txt", "");
    c.Write("readme.txt", "");
    // After tagging a.b the cursor is on middle.txt. The first Down reaches readme.txt, the second
    // finds no further entry, and Space tags readme.txt.
    Session s(c, Keys({" ", Key::Down, Key::Down, " ", "l", "list.txt", Key::Enter}));
    s.Run();
    // a.b has three characters and gets nine blanks, readme.txt has ten and gets two.
    EXPECT_EQ(c.Read("list.txt"), "a.b         \r\nreadme.txt  \r\n");
    ASSERT_EQ(s.App.List.FileCount(), 4) << "the list file shows after the reading";
    EXPECT_EQ(EntryName(s.App.List.FileList[1]), "list.txt");
    for (const FileEntry& e : s.App.List.FileList) EXPECT_FALSE(IsTagged(e));
}

TEST(ListFileCommand, NothingTaggedWritesAnEmptyFile) {
    Drive c;
    c.Write("a.b", "");
    // Having no tags is no error: the prompt still comes and the file is created with no bytes in
    // it.
    Session s(c, Keys({"L", "list.txt", Key::Enter}));
    s.Run();
    EXPECT_TRUE(c.Exists("list.txt"));
    EXPECT_EQ(c.Read("list.txt"), "");
}

TEST(ListFileCommand, ReplacesAnExistingFileWithoutAQuestion) {
    Drive c;
    c.Write("a.b", "");
    c.Write("sub/list.txt", "old contents");
    // No y follows Enter, as it does in the copy tests that overwrite a file; the backslash typed
    // here leads into sub.
    Session s(c, Keys({"a", "l", "sub\\list.txt", Key::Enter}));
    s.Run();
    EXPECT_EQ(c.Read("sub/list.txt"), "a.b         \r\n");
}

TEST(ListFileCommand, WhatCannotBeWrittenIsSilentlyMissing) {
    // In order: a read-only file, a directory, a path through a directory that does not exist, and
    // an unknown drive.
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
        // Besides the prompt only the texts of the reading may appear, so any error line fails the
        // test.
        for (const std::string& text : s.StatusLog)
            EXPECT_TRUE(text == "reading tree..." || text == "reading directory..." ||
                        text == "list file: " || text.find(" file(s), ") != std::string::npos)
                << text;
    }
}

TEST(ListFileCommand, EscWritesNothingButClearsTheTags) {
    Drive c;
    c.Write("a.b", "");
    // Esc drops the typed name and the tag as well, so another try has to start with tagging
    // again.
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
    // The long name is cut to eight characters, a dot and three more, which fills all twelve. The
    // accented letter is two bytes but counts as one character, so its name of eight gets four
    // blanks.
    EXPECT_EQ(c.Read("list"), "a long ~.mar\r\ncaf\xc3\xa9.txt    \r\n");
}

// Never opened: a fifo would wait for a reader and a device would swallow
// the list; a link would carry it to a file elsewhere.
TEST(ListFileCommand, AFifoADeviceOrALinkIsLeftAlone) {
    const char* cases[] = {"fifo", "null", "link", "dangling"};
    for (const char* typed : cases) {
        Drive c;
        c.Write("a.b", "");
        c.Write("other.txt", "keep");
        ASSERT_EQ(::mkfifo(c.Path("fifo").c_str(), 0644), 0);
        ASSERT_EQ(::symlink("/dev/null", c.Path("null").c_str()), 0);
        ASSERT_EQ(::symlink(c.Path("other.txt").c_str(), c.Path("link").c_str()), 0);
        // made.txt does not exist, so an open that follows this link and may create files would
        // make it. The check for made.txt below would find that.
        ASSERT_EQ(::symlink(c.Path("made.txt").c_str(), c.Path("dangling").c_str()), 0);
        Session s(c, Keys({"a", "l", typed, Key::Enter}));
        s.Run();
        EXPECT_EQ(c.Read("other.txt"), "keep") << typed;
        EXPECT_FALSE(c.Exists("made.txt")) << typed;
        struct stat info {};
        // lstat looks at the entry itself and not through a link, so a link or fifo replaced by a
        // regular file shows up here.
        EXPECT_EQ(::lstat(c.Path(typed).c_str(), &info), 0) << typed;
        EXPECT_EQ(S_ISFIFO(info.st_mode), std::string(typed) == "fifo") << typed;
        EXPECT_EQ(S_ISLNK(info.st_mode), std::string(typed) != "fifo") << typed;
    }
}

// With a reader there, any open for writing succeeds at once, so a list sent
// into the fifo would wait in it here instead of being held up.
TEST(ListFileCommand, AFifoWithAReaderGetsNothing) {
    Drive c;
    c.Write("a.b", "");
    std::string fifo = c.Path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // O_NONBLOCK lets the reading end open without waiting for a writer, and keeps the read below
    // from waiting too.
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    Session s(c, Keys({"a", "l", "fifo", Key::Enter}));
    s.Run();
    char buffer[256];
    ssize_t got = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    // Zero and a negative result both count as nothing received; the buffer has no terminator, so
    // the string is built from the length.
    EXPECT_EQ(got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string(), "");
    struct stat info {};
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST(ListFileCommand, AListTooLargeForTheDiskKeepsTheOldOne) {
    Drive c;
    SmallDisk disk(c, "small", "8k");
    // Mounting needs rights that a test run may lack, so the test is then skipped with the reason
    // and does not fail.
    if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
    // 300 names take more room than the old list and the free page together,
    // so even a list written over the old one could not be finished.
    for (int i = 0; i < 300; ++i) c.Write("f" + std::to_string(i), "");
    c.Write("small/list.txt", "old list\r\n");
    c.Write("small/filler", std::string(4096, 'f'));
    // The new list would be 300 lines of 14 bytes, 4,200 in all; it fails as a whole and must not
    // leave its first part in list.txt.
    Session s(c, Keys({"a", "l", "small\\list.txt", Key::Enter}));
    s.Run();
    EXPECT_EQ(c.Read("small/list.txt"), "old list\r\n");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(c.Path("small")))
        names.push_back(e.path().filename().string());
    // directory_iterator gives no set order. Comparing the full set of names also shows that no
    // temporary file stays behind.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"filler", "list.txt"}));
}
