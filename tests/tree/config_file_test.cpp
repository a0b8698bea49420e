/*
 * Checks how TROV.CFG is written, read back and replaced on drives that are real directories of
 * the host, down to the bytes on disk. A test sets up the drive's files, opens a Session on it,
 * puts editor settings and a tree into the Session's App, and then calls WriteConfig, ReadTree or
 * WriteFreshTree, or plays keys through Run. What counts afterwards is the file's bytes, the names
 * left on the drive, the table in memory and the messages in StatusLog. The SmallDisk tests do the
 * same on a mounted tmpfs, where a write can really fail.
 */
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/key_codes.h"
#include "session.h"
#include "test_mount.h"
#include "tree/config_file.h"
#include "tree/config_format.h"
#include "trusted_config.h"

#include "config_samples.h"

using namespace Samples;

namespace {
// These texts are compared whole, so a change of wording in the program has to be made here too.
// NotWritten is a beginning, to which a test adds the reason, as in "trov.cfg not written:
// read-only".
const std::string Writing = "writing tree structure and configuration to \\trov.cfg...";
const std::string Untrusted = "trov.cfg not trusted: editor settings ignored";
const std::string NotWritten = "trov.cfg not written: ";

// Lists directories as well as files, so a temporary file left behind by a write would show up
// here. The iterator gives names in no fixed order, hence the sort; it goes by byte value, which
// puts "TROV.CFG" before "filler".
std::vector<std::string> Names(const Drive& d) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(d.Root()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

int TimesShown(const Session& s, const std::string& text) {
    return static_cast<int>(std::count(s.StatusLog.begin(), s.StatusLog.end(), text));
}

void SetTable(Session& s, std::string name, std::string switches, std::vector<TreeEntry> tree) {
    s.App.Editor.EditorName = std::move(name);
    s.App.Editor.EditorSwitches = std::move(switches);
    s.App.Tree.Tree = std::move(tree);
}

// The tree of a drive without directories: "c:\" and 32 blanks make the 35 columns, and the root
// line has an empty path.
const std::vector<TreeEntry> RootOnlyC = {Stored(Line35("c:\\"), "")};
}  // namespace

TEST(ConfigFile, WriteShowsItsMessageAndLeavesTheCursorHidden) {
    Drive c("C");
    Session s(c, {});
    SetTable(s, "EDIT", "", ExampleTree());
    // Switched on first, so that finding the cursor hidden at the end is the work of WriteConfig
    // and not the state it began with.
    s.Screen.SetCursorVisible(true);
    WriteConfig(s.App);
    EXPECT_EQ(c.Read("TROV.CFG"), ExampleBytes);
    EXPECT_EQ(s.StatusLog, std::vector<std::string>{Writing});
    // Row 25 is blank again once WriteConfig has returned, so the message can be checked through
    // StatusLog but no longer on the screen.
    EXPECT_EQ(s.RowText(25), Blanks(80));
    EXPECT_FALSE(s.Screen.CursorVisible());
    EXPECT_EQ(Names(c), std::vector<std::string>{"TROV.CFG"});
}

TEST(ConfigFile, WhatIsWrittenIsReadBack) {
    Drive c("C");
    {
        // The inner block ends this Session before the reader opens, so the settings can reach the
        // reader through the file and not through shared state.
        Session writer(c, {});
        SetTable(writer, "vim", "-R +10", ExampleTree());
        WriteConfig(writer.App);
    }
    Session reader(c, {});
    // A value other than 1, so that the check below proves ReadTree puts the index back on the
    // first line.
    reader.App.Tree.TreeIndex = 4;
    ReadTree(reader.App);
    EXPECT_EQ(reader.App.Editor.EditorName, "vim");
    EXPECT_EQ(reader.App.Editor.EditorSwitches, "-R +10");
    ExpectTree(reader.App.Tree.Tree, ExampleTree(), "read back");
    EXPECT_EQ(reader.App.Tree.TreeIndex, 1);
    EXPECT_TRUE(reader.StatusLog.empty());
}

TEST(ConfigFile, EmptySwitchesAreWrittenAsALineEndingInTheComma) {
    Drive c("C");
    Session s(c, {});
    SetTable(s, "nano", "", RootOnlyC);
    WriteConfig(s.App);
    // The root line is 3 characters and 36 blanks, 39 columns: 35 for the tree line and 4 for the
    // gap. The path would start in column 40, but the root has none.
    EXPECT_EQ(c.Read("TROV.CFG"), "nano,\r\nc:\\" + Blanks(36) + "\r\n");
    // Switches left over from before must give way to the empty ones in the file. An empty value
    // after the comma is a setting, not a missing one.
    s.App.Editor.EditorSwitches = "-old";
    ReadTree(s.App);
    EXPECT_EQ(s.App.Editor.EditorName, "nano");
    EXPECT_EQ(s.App.Editor.EditorSwitches, "");
}

// The file keeps the name it has, in whatever case, and a directory of that
// name is no configuration file.
TEST(ConfigFile, FoundInAnyCaseAndReplacedUnderItsOwnName) {
    for (std::string name : {"trov.cfg", "Trov.Cfg", "TROV.cfg"}) {
        Drive c("C");
        // ExampleBytes begins with "EDIT,\r\n", which is 7 bytes, so substr(7) is the tree alone
        // and another editor line can be put before it.
        c.Write(name, "vi,-x\r\n" + ExampleBytes.substr(7));
        // Has to follow the Write, because trust is tied to the content: a file changed after it
        // was recorded no longer sets the editor.
        TrustConfig(c, name);
        Session s(c, {});
        ReadTree(s.App);
        EXPECT_EQ(s.App.Editor.EditorName, "vi") << name;
        ExpectTree(s.App.Tree.Tree, ExampleTree(), name);
        s.App.Editor.EditorName = "EDIT";
        s.App.Editor.EditorSwitches = "";
        WriteConfig(s.App);
        EXPECT_EQ(Names(c), std::vector<std::string>{name});
        EXPECT_EQ(c.Read(name), ExampleBytes) << name;
        // The drive holds no directories, so the fresh scan finds the root alone and the six
        // example lines shrink to one.
        WriteFreshTree(s.App);
        EXPECT_EQ(Names(c), std::vector<std::string>{name});
        EXPECT_EQ(c.Read(name), "EDIT,\r\nc:\\" + Blanks(36) + "\r\n") << name;
    }
}

TEST(ConfigFile, ADirectoryOfThatNameDoesNotCount) {
    Drive c("C");
    c.MakeDir("TROV.CFG");
    // Both names stand side by side, which takes a host file system that tells upper from lower
    // case.
    c.Write("trov.cfg", "vi,\r\nc:\\\r\n");
    TrustConfig(c, "trov.cfg");
    Session s(c, {});
    ReadTree(s.App);
    EXPECT_EQ(s.App.Editor.EditorName, "vi");
    ExpectTree(s.App.Tree.Tree, RootOnlyC, "file beside the directory");
    WriteConfig(s.App);
    EXPECT_TRUE(std::filesystem::is_directory(c.Path("TROV.CFG")));
    // The file held a bare "c:\" of 3 characters. Reading pads the line to 35 columns and writing
    // adds the gap, so it comes back with 36 blanks.
    EXPECT_EQ(c.Read("trov.cfg"), "vi,\r\nc:\\" + Blanks(36) + "\r\n");
}

TEST(ConfigFile, AReadOnlyFileIsNeitherReplacedNorDeleted) {
    Drive c("C");
    std::string old = "vi,-old\r\n" + ExampleBytes.substr(7);
    c.Write("TROV.CFG", old);
    // Root may write to a file of mode 0444, so for this test to pass as root too, the refusal
    // must come from looking at the mode and not from a failed open.
    c.SetMode("TROV.CFG", 0444);
    TrustConfig(c);
    Session s(c, {});
    SetTable(s, "EDIT", "", RootOnlyC);
    WriteConfig(s.App);
    EXPECT_EQ(s.StatusLog, (std::vector<std::string>{Writing, NotWritten + "read-only"}));
    EXPECT_EQ(s.RowText(25), Blanks(80));
    EXPECT_EQ(c.Read("TROV.CFG"), old);
    EXPECT_EQ(Names(c), std::vector<std::string>{"TROV.CFG"});
    // A fresh scan loads the old file again, without a word.
    s.StatusLog.clear();
    WriteFreshTree(s.App);
    EXPECT_TRUE(s.StatusLog.empty());
    EXPECT_EQ(c.Read("TROV.CFG"), old);
    EXPECT_EQ(s.App.Editor.EditorSwitches, "-old");
    ExpectTree(s.App.Tree.Tree, ExampleTree(), "old file");
}

TEST(ConfigFile, WithoutAFileTheDriveIsScannedAndTheSettingsKept) {
    Drive c("C");
    c.MakeDir("dos");
    c.MakeDir("trov.cfg");
    Session s(c, {});
    SetTable(s, "mine", "-m", ExampleTree());
    ReadTree(s.App);
    EXPECT_EQ(s.App.Editor.EditorName, "mine");
    EXPECT_EQ(s.App.Editor.EditorSwitches, "-m");
    // The root, dos and the directory called trov.cfg, which is listed like any other.
    ASSERT_EQ(s.App.Tree.TreeCount(), 3);
    EXPECT_EQ(TreeLine(s.App.Tree.Tree[0]), Line35("c:\\"));
    EXPECT_TRUE(s.StatusShown("reading tree..."));
    // Reading alone creates no configuration file, even when it had to scan the drive.
    EXPECT_EQ(Names(c), (std::vector<std::string>{"dos", "trov.cfg"}));
}

// The table never shows a line that is not there: a file that gives no tree
// lines leaves the drive's root as the one line.
TEST(ConfigFile, AFileWithoutTreeLinesGivesTheRootLine) {
    struct Case {
        const char* why;
        std::string content;
        std::string name;
    };
    const Case cases[] = {
        {"an empty file", "", "mine"},
        {"only the editor line", "vi,-x", "vi"},
        {"blank lines", "vi,\r\n\r\n   \r\n", "vi"},
    };
    for (const Case& k : cases) {
        Drive d("D");
        // Gives a scan something to find: were the drive scanned here, the tree would have two
        // lines instead of the root alone.
        d.MakeDir("dos");
        d.Write("trov.cfg", k.content);
        TrustConfig(d, "trov.cfg");
        Session s(d, {});
        SetTable(s, "mine", "-m", ExampleTree());
        ReadTree(s.App);
        // The empty file has no editor line, so "mine" stays in effect; in the other two cases the
        // first line names vi.
        EXPECT_EQ(s.App.Editor.EditorName, k.name) << k.why;
        ExpectTree(s.App.Tree.Tree, {{Line35("d:\\"), ""}}, k.why);
    }
}

TEST(ConfigFile, AFifoIsNotWaitedOn) {
    Drive c("C");
    // Opening a fifo to read normally blocks until some process opens it to write. Nobody does so
    // here, so a plain open in ReadTree would hang the test rather than fail it.
    ASSERT_EQ(::mkfifo(c.Path("TROV.CFG").c_str(), 0644), 0);
    Session s(c, {});
    SetTable(s, "mine", "-m", ExampleTree());
    ReadTree(s.App);
    EXPECT_EQ(s.App.Editor.EditorName, "mine");
    ExpectTree(s.App.Tree.Tree, RootOnlyC, "fifo");
    WriteConfig(s.App);  // neither opened nor replaced
    WriteFreshTree(s.App);
    struct stat info {};
    ASSERT_EQ(::lstat(c.Path("TROV.CFG").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    // Once for WriteConfig and once for WriteFreshTree. This differs from a read-only file, over
    // which a fresh scan says nothing.
    EXPECT_EQ(TimesShown(s, NotWritten + "not a regular file"), 2);
}

// A file someone else may have written names no command to run; its tree is
// harmless and still used.
TEST(ConfigFile, AnUntrustedFileKeepsItsEditorSettingsToItself) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file away needs root";
    struct Case {
        const char* why;
        unsigned mode;
        uid_t owner;
        bool trusted;
    };
    // The test runs as root, so owner 0 is the user's own file. Mode 0444 does not help a file
    // owned by someone else, since its owner can change the mode back at will.
    const Case cases[] = {
        {"others may write", 0666, 0, false},
        {"the group may write", 0664, 0, false},
        {"owned by someone else", 0644, 12345, false},
        {"owned by someone else, read-only", 0444, 12345, false},
        {"the user's own", 0644, 0, true},
        {"the user's own, private", 0600, 0, true},
    };
    for (const Case& k : cases) {
        Drive c("C");
        c.Write("TROV.CFG", "rm -rf ~;,x\r\n" + ExampleBytes.substr(7));
        // Recorded as trusted in each case, so that the owner and mode set next are what decides.
        // The content stays as recorded, since chown and SetMode do not touch it.
        TrustConfig(c);
        ASSERT_EQ(::chown(c.Path("TROV.CFG").c_str(), k.owner, 0), 0);
        c.SetMode("TROV.CFG", k.mode);
        Session s(c, {});
        SetTable(s, "mine", "-m", RootOnlyC);
        ReadTree(s.App);
        EXPECT_EQ(s.App.Editor.EditorName, k.trusted ? "rm -rf ~;" : "mine") << k.why;
        EXPECT_EQ(s.App.Editor.EditorSwitches, k.trusted ? "x" : "-m") << k.why;
        ExpectTree(s.App.Tree.Tree, ExampleTree(), k.why);
        EXPECT_EQ(TimesShown(s, Untrusted), k.trusted ? 0 : 1) << k.why;
        // The same Session reads the file a second time, and the count must stay at 1 and not rise
        // to 2.
        ReadTree(s.App);
        EXPECT_EQ(TimesShown(s, Untrusted), k.trusted ? 0 : 1) << k.why << ", read again";
    }
}

TEST(ConfigFile, EachUntrustedFileIsToldOnce) {
    Drive c("C"), d("D");
    for (Drive* drive : {&c, &d}) {
        drive->Write("TROV.CFG", "evil,\r\n");
        drive->SetMode("TROV.CFG", 0666);
    }
    Session s({&c, &d}, {});
    // The drives take turns on purpose. Remembering just the last file told of would give four
    // messages, and one flag for the whole Session would give one; two means that each file is
    // remembered.
    for (char letter : {'C', 'D', 'C', 'D'}) {
        ASSERT_EQ(s.Files.SelectDrive(letter), 0);
        ReadTree(s.App);
        EXPECT_EQ(s.App.Editor.EditorName, "EDIT");
    }
    EXPECT_EQ(TimesShown(s, Untrusted), 2);
}

TEST(ConfigFile, AnUntrustedFileStaysSoWhenWrittenOver) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file away needs root";
    Drive c("C");
    c.Write("TROV.CFG", "evil,\r\n");
    ASSERT_EQ(::chown(c.Path("TROV.CFG").c_str(), 12345, 12345), 0);
    Session s(c, {});
    SetTable(s, "vi", "", ExampleTree());
    WriteConfig(s.App);
    EXPECT_EQ(c.Read("TROV.CFG"), "vi,\r\n" + ExampleBytes.substr(7));
    struct stat info {};
    ASSERT_EQ(::stat(c.Path("TROV.CFG").c_str(), &info), 0);
    // The new content went in, yet the file still belongs to user 12345, so writing over it does
    // not make it the user's own.
    EXPECT_EQ(info.st_uid, 12345u);
    // The file now names vi, so a different name is set first; if the file's setting were taken,
    // "vi" would come back.
    s.App.Editor.EditorName = "mine";
    ReadTree(s.App);
    EXPECT_EQ(s.App.Editor.EditorName, "mine");
}

// A file that arrived on drive C with a line leading to the drive of the
// whole host: copying through the tree never gets there.
TEST(ConfigFile, TreeLinesLeadingOffTheDriveAreLeftOut) {
    Drive c("C"), z("Z");
    z.MakeDir("srv/drop");
    c.MakeDir("DOS");
    c.Write("a.txt", "mine");
    c.Write("TROV.CFG", "EDIT,\r\n" + Line35("c:\\") + "    \r\n" + Line35(Tee + "private") +
                            "    Z:\\srv\\drop\r\n" + Line35(Tee + "up") + "    C:\\..\\srv\r\n" +
                            Line35(Ell + "dos") + "    C:\\DOS\r\n");
    // One Key::Down leads from the root to the line after it. That is dos when the two stray lines
    // are gone, but would be private, and so Z:\srv\drop, if they had stayed.
    Session s({&c, &z}, Keys({" ", "c", Key::Enter, Key::Down, Key::Enter, Key::Esc}));
    s.Run();
    EXPECT_FALSE(z.Exists("srv/drop/a.txt"));
    EXPECT_TRUE(c.Exists("DOS/a.txt"));
    ExpectTree(s.App.Tree.Tree, {{Line35("c:\\"), ""}, {Line35(Ell + "dos"), "C:\\DOS"}},
               "own drive only");
}

namespace {
// The drive's root is a real small disk: a tmpfs of 64 KiB mounted for the test.
class SmallDisk : public ::testing::Test {
protected:
    void SetUp() override {
        if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
    }
    // A tree of 250 lines with long paths: some 40 KiB.
    static std::vector<TreeEntry> BigTree() {
        std::vector<TreeEntry> tree;
        // Each line takes 39 columns, a path of 124 to 126 bytes and the line end. Over 250 lines
        // that makes 41,640 bytes, far more than the filler leaves free.
        for (int i = 0; i < MaxTreeLines; ++i)
            tree.push_back(Stored(Line35(Tee + "dir" + std::to_string(i)),
                                  "C:\\" + std::string(120, 'x') + std::to_string(i)));
        return tree;
    }
    Drive c{"C"};
    // Declared after c because it mounts on c's root. Members are destroyed in reverse order, so
    // the mount goes before the Drive does.
    TestMount disk{c.Root(), "tmpfs", "size=64k"};
};
}  // namespace

TEST_F(SmallDisk, AFullDiskLeavesTheOldFileWhole) {
    c.Write("TROV.CFG", ExampleBytes);
    c.Write("filler", std::string(64 << 10, 'f'));  // as much as fits
    Session s(c, {});
    SetTable(s, "vi", "", BigTree());
    WriteConfig(s.App);
    EXPECT_EQ(s.StatusLog, (std::vector<std::string>{Writing, NotWritten + "disk full"}));
    EXPECT_EQ(s.RowText(25), Blanks(80));
    EXPECT_EQ(c.Read("TROV.CFG"), ExampleBytes);
    // No third name: the failed write has cleared away whatever it had begun.
    EXPECT_EQ(Names(c), (std::vector<std::string>{"TROV.CFG", "filler"}));
}

// W says why nothing was written; a fresh scan loads the old file again, as
// from a write-protected disk.
TEST_F(SmallDisk, ARootThatCannotBeWrittenIsToldOfByW) {
    c.Write("TROV.CFG", ExampleBytes);
    // The example file has to be written before this remount, as nothing can be put on the disk
    // afterwards.
    ASSERT_EQ(::mount("tmpfs", c.Root().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
    Session s(c, {});
    SetTable(s, "vi", "", RootOnlyC);
    WriteConfig(s.App);
    EXPECT_EQ(s.StatusLog, (std::vector<std::string>{Writing, NotWritten + "read-only file system"}));
    EXPECT_EQ(s.RowText(25), Blanks(80));
    EXPECT_EQ(c.Read("TROV.CFG"), ExampleBytes);
    s.StatusLog.clear();
    WriteFreshTree(s.App);
    EXPECT_FALSE(s.StatusShown(NotWritten + "read-only file system"));
    ExpectTree(s.App.Tree.Tree, ExampleTree(), "old file");
    EXPECT_EQ(c.Read("TROV.CFG"), ExampleBytes);
}

// The fresh-scan key replaces the file as W does: on a full disk the old one
// stays whole, the new tree is shown, and the StatusLine says why.
TEST_F(SmallDisk, AFreshScanOnAFullDiskLeavesTheOldFileWhole) {
    // The old file knows nothing of NEW, so a tree with this line in it can only come from the
    // scan.
    c.MakeDir("NEW");
    c.Write("a.txt", "");
    c.Write("TROV.CFG", ExampleBytes);
    c.Write("filler", std::string(64 << 10, 'f'));
    Session s(c, Keys({"t", "t", Key::Esc}));
    s.Run();
    EXPECT_EQ(c.Read("TROV.CFG"), ExampleBytes);
    EXPECT_TRUE(s.StatusShown(NotWritten + "disk full"));
    ExpectTree(s.App.Tree.Tree, {{Line35("c:\\"), ""}, {Line35(Ell + "new"), "C:\\NEW"}}, "fresh tree");
}
