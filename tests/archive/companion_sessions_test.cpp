#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "platform/key_codes.h"
#include "program_run.h"
#include "session.h"
#include "variable_set.h"

#ifdef COMPANION_DIR
namespace {
void WithCompanions(Session& s) { s.Shell.Settings.PathPrefix = COMPANION_DIR; }

// What Info-ZIP's unzip prints of an archive: its entry names, or its contents.
std::string UnzipSays(const std::string& option, const std::string& archive) {
    ProgramOptions options = WithTestsEnvironment();
    options.Output = ProgramOptions::Streams::Joined;
    return RunProgram({"/usr/bin/unzip", option, archive}, options).Out;
}

std::vector<int> Downs(int count) {
    return std::vector<int>(static_cast<std::size_t>(count), Key::Down);
}

std::vector<int> Joined(std::vector<int> first, const std::vector<int>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// Names that differ only in blanks at either end, or are nothing but blanks:
// the archive holds the one file tagged, whichever it is. The rows are in
// the list's order.
TEST(ZipWithCompanions, TheTaggedFileIsArchivedWhateverBlanksItsNameHolds) {
    const char* names[] = {"   ", " note.txt", "note.txt", "note.txt ", "note.txt    "};
    for (int row = 0; row < 5; ++row) {
        Drive c;
        for (const char* name : names) c.Write(name, std::string("[") + name + "]");
        VariableSet map("TROV_DRIVES", "C=" + c.Root());
        Session s(c, Joined(Downs(row), Keys({" ", "z", "tw", Key::Enter, Key::Enter, Key::Esc})));
        WithCompanions(s);
        s.Run();
        std::string name = names[row];
        EXPECT_EQ(UnzipSays("-Z1", c.Path("tw.zip")), name + "\n") << "[" << name << "]";
        EXPECT_EQ(UnzipSays("-p", c.Path("tw.zip")), "[" + name + "]") << "[" << name << "]";
        EXPECT_FALSE(c.Exists("PKTMP.LST"));
    }
}

// The archive name is found as copy and move find their target, whatever
// the shell would have made of its backslashes and blanks.
TEST(ZipWithCompanions, TheArchiveNameIsADosPathOfAnyDriveAndCase) {
    struct Case {
        const char* typed;
        const char* made;  // below the root of C: or D:
        bool onD;
    };
    const Case cases[] = {
        {"c:\\dst\\t1", "dst/t1.zip", false},  {"C:\\DST\\T2", "dst/T2.zip", false},
        {"\\dst\\t3", "dst/t3.zip", false},    {"..\\dst\\my arch", "dst/my arch.zip", false},
        {"d:\\keep\\t5", "keep/t5.zip", true},
    };
    for (const Case& k : cases) {
        Drive c("C");
        Drive d("D");
        c.Write("work/a.txt", "alpha");
        c.MakeDir("dst");
        d.MakeDir("keep");
        VariableSet map("TROV_DRIVES", "C=" + c.Root() + ";D=" + d.Root());
        Session s({&c, &d}, Keys({" ", "z", k.typed, Key::Enter, Key::Enter, Key::Esc}));
        s.StartIn("work");
        WithCompanions(s);
        s.Run();
        const Drive& on = k.onD ? d : c;
        EXPECT_EQ(UnzipSays("-p", on.Path(k.made)), "alpha") << k.typed;
        EXPECT_TRUE(s.StatusShown("zipping " + std::string(k.typed) + "...")) << k.typed;
    }
}

TEST(UnzipWithCompanions, TheTargetIsADosPathOfAnyDriveAndCase) {
    struct Case {
        const char* typed;
        const char* made;
        bool onD;
    };
    const Case cases[] = {
        {"c:\\dst3", "dst3/a.txt", false},
        {"C:\\DST\\sub", "dst/sub/a.txt", false},
        {"c:\\new\\deeper", "new/deeper/a.txt", false},
        {"out here", "work/out here/a.txt", false},
        {"d:\\x", "x/a.txt", true},
    };
    for (const Case& k : cases) {
        Drive c("C");
        Drive d("D");
        c.Write("work/a.txt", "alpha");
        c.MakeDir("dst");
        VariableSet map("TROV_DRIVES", "C=" + c.Root() + ";D=" + d.Root());
        Session s({&c, &d}, Keys({" ", "z", "arch", Key::Enter, Key::Enter, Key::Down, "u", k.typed,
                                  Key::Enter, Key::Esc}));
        s.StartIn("work");
        WithCompanions(s);
        s.Run();
        ASSERT_TRUE(c.Exists("work/arch.zip"));
        const Drive& on = k.onD ? d : c;
        EXPECT_EQ(on.Read(k.made), "alpha") << k.typed;
        EXPECT_FALSE(c.Exists("work/dst3")) << k.typed;
    }
}

TEST(UnzipWithCompanions, ATargetOnADriveThatIsNotThereRunsNothing) {
    Drive c;
    c.Write("arch.zip", "");
    VariableSet map("TROV_DRIVES", "C=" + c.Root());
    Session s(c, Keys({"u", "q:\\x", Key::Enter, Key::Esc}));
    WithCompanions(s);
    s.Run();
    EXPECT_TRUE(s.StatusShown("path not found: q:\\x"));
    EXPECT_EQ(s.Screen.HandOvers, 0);
    EXPECT_FALSE(c.Exists("q:\\x"));
}

// What the archiver says about a failure stays on the screen until a key,
// and that key is no command; after a success the next key is a command.
TEST(ArchiveCommandsWithCompanions, AFailureWaitsForAKeyASuccessDoesNot) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        bool fails;
        int unzipPrompts;  // the command's own and the one after it
    };
    const Case cases[] = {
        {"Z into a missing directory", Keys({" ", "z", "c:\\nowhere\\t1", Key::Enter, Key::Enter}), true,
         0},
        {"Z", Keys({" ", "z", "good", Key::Enter, Key::Enter}), false, 1},
        {"U of a file that is no archive", Keys({"u", "out", Key::Enter}), true, 1},
        {"V of a file that is no archive", Keys({"v"}), true, 0},
    };
    for (const Case& k : cases) {
        Drive c;
        c.Write("bad.zip", "not an archive");
        VariableSet map("TROV_DRIVES", "C=" + c.Root());
        // "u" then Esc: the unzip prompt shows when the key is read as a command.
        Session s(c, Joined(k.keys, Keys({Snap, "u", Key::Esc, Key::Esc, Key::Esc})));
        WithCompanions(s);
        s.Run();
        bool waited = false;
        for (const std::string& row : s.Shot(0).Glyphs)
            waited = waited || row.starts_with(" - any key -");
        EXPECT_EQ(waited, k.fails) << k.what;
        EXPECT_EQ(std::count(s.StatusLog.begin(), s.StatusLog.end(), "unzip to: "), k.unzipPrompts)
            << k.what;
    }
}
}  // namespace
#endif
