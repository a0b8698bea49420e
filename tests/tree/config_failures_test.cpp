#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "session.h"
#include "state_home.h"
#include "tree/config_file.h"
#include "trusted_config.h"

#include "config_samples.h"

using namespace Samples;

namespace {

int TimesShown(const Session& s, const std::string& text) {
    return static_cast<int>(std::count(s.StatusLog.begin(), s.StatusLog.end(), text));
}

// Root reads every file; without these two capabilities it reads as anyone
// else does. For a child process only: they do not come back. The child
// ends without cleaning up, so the state directory is made before it.
bool DropReadOverride() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        data[capability / 32].effective &= ~(1u << (capability % 32));
    return ::syscall(SYS_capset, &header, data) == 0;
}

// A drive with a subdirectory, so that a scan shows itself, and a TROV.CFG
// that is there but cannot be read.
struct Unreadable {
    const char* why;
    std::function<void(Drive&)> arrange;
    std::string notice;
};

// The drive is scanned, the settings in effect stay, and the StatusLine says
// once why the file was not used. False, with what went wrong on standard
// error, otherwise.
bool ScannedAndToldOnce(const Unreadable& k) {
    Drive c("C");
    c.MakeDir("DOS");
    k.arrange(c);
    Session s(c, {});
    s.App.Editor.EditorName = "mine";
    ReadTree(s.App);
    ReadTree(s.App);
    bool scanned = s.App.Tree.TreeCount() == 2 && s.App.Tree.Tree[1].TreePath == "C:\\DOS";
    bool told = TimesShown(s, "trov.cfg not used: " + k.notice) == 1;
    bool kept = s.App.Editor.EditorName == "mine";
    if (!scanned || !told || !kept) {
        std::fprintf(stderr, "%s: scanned %d, told once %d, settings kept %d; said:", k.why, scanned,
                     told, kept);
        for (const std::string& text : s.StatusLog) std::fprintf(stderr, " [%s]", text.c_str());
        std::fprintf(stderr, "\n");
    }
    return scanned && told && kept;
}
}  // namespace

TEST(UnreadableConfig, TheDriveIsScannedAndTheReasonToldOnce) {
    const Unreadable cases[] = {
        {"over 1 MiB", [](Drive& c) { c.Write("TROV.CFG", "vi,\r\n" + std::string(2 << 20, ' ')); },
         "too large"},
        {"a fifo", [](Drive& c) { ASSERT_EQ(::mkfifo(c.Path("TROV.CFG").c_str(), 0644), 0); },
         "not a regular file"},
        {"a link that leads nowhere",
         [](Drive& c) { ASSERT_EQ(::symlink("gone.cfg", c.Path("TROV.CFG").c_str()), 0); },
         "no such file or directory"},
    };
    for (const Unreadable& k : cases) EXPECT_TRUE(ScannedAndToldOnce(k)) << k.why;
}

TEST(UnreadableConfig, AFileWithoutReadPermissionIsToldOfToo) {
    Unreadable k{"no read permission",
                 [](Drive& c) {
                     c.Write("TROV.CFG", ExampleBytes);
                     c.SetMode("TROV.CFG", 0200);
                 },
                 "no read permission"};
    TestStateDirectory();
    EXPECT_EXIT(std::_Exit(DropReadOverride() && ScannedAndToldOnce(k) ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
}

// W and Ctrl-E say, for a moment, that the file was not written and why; the
// file, or what a link leads to, stays as it was.
TEST(UnsavedConfig, WAndCtrlESayWhyTheFileWasNotWritten) {
    struct Case {
        const char* why;
        std::function<void(Drive&)> arrange;
        std::string notice;
    };
    const Case cases[] = {
        {"a read-only file",
         [](Drive& c) {
             c.Write("TROV.CFG", ExampleBytes);
             c.SetMode("TROV.CFG", 0444);
         },
         "read-only"},
        {"a link",
         [](Drive& c) {
             c.Write("elsewhere.cfg", ExampleBytes);
             ASSERT_EQ(::symlink("elsewhere.cfg", c.Path("TROV.CFG").c_str()), 0);
         },
         "a symbolic link"},
        {"a directory of that name", [](Drive& c) { c.MakeDir("TROV.CFG"); }, "a directory"},
    };
    for (const Case& k : cases) {
        Drive c("C");
        c.Write("a.txt", "");
        k.arrange(c);
        Session s(c, Keys({"w", Snap, Key::CtrlE, "vi", Key::Enter, Key::Enter, Snap, Key::Esc}));
        s.Run();
        std::string notice = "trov.cfg not written: " + k.notice;
        EXPECT_EQ(TimesShown(s, notice), 2) << k.why;
        ASSERT_EQ(s.Keyboard.Shots.size(), 2u) << k.why;
        for (const ScreenShot& shot : s.Keyboard.Shots)
            EXPECT_EQ(shot.Row(25).substr(0, notice.size()), notice) << k.why;
        if (k.notice != "a directory") {
            EXPECT_EQ(c.Read("TROV.CFG"), ExampleBytes) << k.why;
        }
    }
}

// A root that takes no new file, for anyone but root: W says so.
TEST(UnsavedConfig, ARootThatCannotBeWrittenIsToldOf) {
    auto run = [] {
        Drive c("C");
        c.Write("a.txt", "");
        c.SetMode("", 0555);
        Session s(c, Keys({"w", Key::Esc}));
        s.Run();
        bool told = TimesShown(s, "trov.cfg not written: root not writable") == 1;
        bool none = !c.Exists("TROV.CFG");
        c.SetMode("", 0755);
        return told && none;
    };
    TestStateDirectory();
    EXPECT_EXIT(std::_Exit(DropReadOverride() && run() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}
