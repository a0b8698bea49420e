#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "session.h"
#include "state_home.h"
#include "test_mount.h"
#include "tree/config_file.h"
#include "tree/trust_store.h"

#include "config_samples.h"

using namespace Samples;

namespace {
const std::string Untrusted = "trov.cfg not trusted: editor settings ignored";
const std::string Hostile = "touch ~/PWNED; true,\r\n" + ExampleBytes.substr(7);

int TimesShown(const Session& s, const std::string& text) {
    return static_cast<int>(std::count(s.StatusLog.begin(), s.StatusLog.end(), text));
}

// What W leaves: the file, recorded as this user's.
void WriteWithW(Drive& drive, const std::string& name, const std::string& switches) {
    Session writer(drive, {});
    writer.App.Editor.EditorName = name;
    writer.App.Editor.EditorSwitches = switches;
    writer.App.Tree.Tree = ExampleTree();
    WriteConfig(writer.App);
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

std::string StorePath() { return TestStateDirectory() + "/trusted-configs"; }
}  // namespace

// The file belongs to the user with mode 644 in every case, so only the
// record tells the user's own file from one that arrived from elsewhere.
TEST(ConfigTrust, OnlyWhatThisUsersTrovWroteNamesTheEditor) {
    struct Case {
        const char* why;
        std::function<void(Drive& c, Drive& d)> arrange;
        bool trusted;
    };
    const Case cases[] = {
        {"copied in, or unpacked from an archive",
         [](Drive& c, Drive&) { c.Write("TROV.CFG", Hostile); }, false},
        {"written by W", [](Drive& c, Drive&) { WriteWithW(c, "vi", "-x"); }, true},
        {"written by W, then changed by hand",
         [](Drive& c, Drive&) {
             WriteWithW(c, "vi", "-x");
             c.Write("TROV.CFG", Hostile);
         },
         false},
        {"written by W on another drive and copied here",
         [](Drive& c, Drive& d) {
             WriteWithW(d, "vi", "-x");
             c.Write("TROV.CFG", d.Read("TROV.CFG"));
         },
         false},
        {"written by W, then the record is gone",
         [](Drive& c, Drive&) {
             WriteWithW(c, "vi", "-x");
             std::filesystem::remove(StorePath());
         },
         false},
        {"written by W, then W somewhere else",
         [](Drive& c, Drive& d) {
             WriteWithW(c, "vi", "-x");
             WriteWithW(d, "nano", "");
         },
         true},
    };
    for (const Case& k : cases) {
        Drive c("C"), d("D");
        k.arrange(c, d);
        c.SetMode("TROV.CFG", 0644);
        Session s(c, {});
        s.App.Editor.EditorName = "mine";
        s.App.Editor.EditorSwitches = "-m";
        ReadTree(s.App);
        EXPECT_EQ(s.App.Editor.EditorName, k.trusted ? "vi" : "mine") << k.why;
        EXPECT_EQ(s.App.Editor.EditorSwitches, k.trusted ? "-x" : "-m") << k.why;
        ExpectTree(s.App.Tree.Tree, ExampleTree(), k.why);
        EXPECT_EQ(TimesShown(s, Untrusted), k.trusted ? 0 : 1) << k.why;
    }
}

// Settings the same as those in effect are not ignored in any way that
// matters, so nothing is said of them.
TEST(ConfigTrust, AStrangeFileWithTheSettingsInEffectSaysNothing) {
    Drive c("C");
    c.Write("TROV.CFG", ExampleBytes);
    Session s(c, {});
    ReadTree(s.App);
    EXPECT_EQ(s.App.Editor.EditorName, "EDIT");
    EXPECT_FALSE(s.StatusShown(Untrusted));
    ExpectTree(s.App.Tree.Tree, ExampleTree(), "tree kept");
}

// Ctrl-E on a file of mode 664 (umask 002): the file written then is
// trusted at the next start.
TEST(ConfigTrust, AFileTrovWroteIsTrustedNextTimeWhateverTheUmask) {
    Drive c("C");
    c.Write("a.txt", "");
    c.Write("TROV.CFG", ExampleBytes);
    c.SetMode("TROV.CFG", 0664);
    mode_t saved = ::umask(002);
    {
        Session s(c, Keys({Key::CtrlE, "vi", Key::Enter, "-x", Key::Enter, Key::Esc}));
        s.Run();
        EXPECT_EQ(s.App.Editor.EditorName, "vi");
    }
    ::umask(saved);
    EXPECT_EQ(ModeOf(c.Path("TROV.CFG")), 0644u);
    Session next(c, {});
    ReadTree(next.App);
    EXPECT_EQ(next.App.Editor.EditorName, "vi");
    EXPECT_EQ(next.App.Editor.EditorSwitches, "-x");
    EXPECT_FALSE(next.StatusShown(Untrusted));
}

// The record is the user's alone: in a private directory, one line for each
// drive root, and one that others may write trusts nothing.
TEST(ConfigTrust, TheRecordIsPrivateAndHoldsOneLineForEachRoot) {
    std::filesystem::remove(StorePath());  // earlier tests of this process wrote theirs
    Drive c("C"), d("D");
    WriteWithW(c, "vi", "");
    WriteWithW(c, "vi", "-x");
    WriteWithW(d, "nano", "");
    EXPECT_EQ(ModeOf(TestStateDirectory()), 0700u);
    std::vector<TrustRecord> records = ParseTrustRecords(ReadWholeFile(StorePath()));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].DriveRoot, c.Root());
    EXPECT_EQ(records[1].DriveRoot, d.Root());
    EXPECT_EQ(ModeOf(StorePath()) & 022, 0u);

    ::chmod(StorePath().c_str(), 0666);
    Session s(c, {});
    ReadTree(s.App);
    EXPECT_EQ(s.App.Editor.EditorName, "EDIT");
    EXPECT_TRUE(s.StatusShown(Untrusted));
    ::chmod(StorePath().c_str(), 0600);
    Session again(c, {});
    ReadTree(again.App);
    EXPECT_EQ(again.App.Editor.EditorSwitches, "-x");
}

TEST(ConfigTrust, RecordsReadBackAndOtherLinesAreLeftOut) {
    const std::string a(64, 'a'), b(64, '0');
    std::vector<TrustRecord> records = {{a, "/home/ann"}, {b, "/media/usb stick"}};
    std::string bytes = FormatTrustRecords(records);
    std::vector<TrustRecord> back = ParseTrustRecords(bytes);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].Hash, b);
    EXPECT_EQ(back[1].DriveRoot, "/media/usb stick");
    std::string junk = "# a comment\n\n" + a + "\n" + a + " relative\n" + std::string(64, 'A') +
                       " /upper\n" + std::string(63, 'a') + " /short\n" + a + "  /two blanks\n" + b +
                       " /kept";
    back = ParseTrustRecords(junk);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].DriveRoot, "/kept");
}

// Without a home there is no record: the file is written all the same and
// the StatusLine says that it will not be trusted.
TEST(ConfigTrust, WhereNoRecordCanBeKeptTheFileIsWrittenButNotRecorded) {
    TestStateDirectory();
    std::string state = std::getenv("XDG_STATE_HOME");
    Drive c("C");
    c.Write("not-a-directory", "");
    // A state home below a plain file can never be made.
    ::setenv("XDG_STATE_HOME", c.Path("not-a-directory/state").c_str(), 1);
    Session s(c, {});
    s.App.Tree.Tree = ExampleTree();
    WriteConfig(s.App);
    ReadTree(s.App);
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    EXPECT_EQ(c.Read("TROV.CFG"), ExampleBytes);
    EXPECT_TRUE(s.StatusShown("trov.cfg not recorded as trusted: not a directory"));
}

namespace {
// The state directory on a small disk of its own, which fills up.
class FullStateDisk : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(TestStateDirectory());
        disk = std::make_unique<TestMount>(TestStateDirectory(), "tmpfs", "size=64k,mode=0700");
        if (!disk->Mounted()) GTEST_SKIP() << disk->Reason();
    }
    void TearDown() override { disk.reset(); }
    std::unique_ptr<TestMount> disk;
};
}  // namespace

TEST_F(FullStateDisk, AFullDiskKeepsTheOldRecordAndSaysSo) {
    Drive c("C"), d("D");
    WriteWithW(c, "vi", "-x");
    std::string before = ReadWholeFile(StorePath());
    {
        std::ofstream filler(TestStateDirectory() + "/filler", std::ios::binary);
        filler << std::string(64 << 10, 'f');
    }
    Session s(d, {});
    s.App.Tree.Tree = {Stored(Line35("d:\\"), "")};
    WriteConfig(s.App);
    EXPECT_TRUE(d.Exists("TROV.CFG"));
    EXPECT_TRUE(s.StatusShown("trov.cfg not recorded as trusted: disk full"));
    EXPECT_EQ(ReadWholeFile(StorePath()), before);
    Session next(c, {});
    ReadTree(next.App);
    EXPECT_EQ(next.App.Editor.EditorName, "vi");
}
