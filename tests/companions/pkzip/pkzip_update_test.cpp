/*
 * Runs PKZIP on small archives and checks what each switch leaves behind: entries, their text,
 * messages and files on the disk. The tests on UpdateTest share one archive with a newer, an older
 * and an unarchived file beside it, so the same names come out differently under each action. The
 * others make their own files, for moving, deleting by name and changing an archive with a script
 * in front.
 */
#include "pkzip_fixture.h"

namespace {
// Both times are even, so the two-second steps of a ZIP entry's DOS time hold them without
// rounding.
constexpr std::time_t Old = 946684800;    // 2000-01-01
constexpr std::time_t Newer = 978307200;  // 2001-01-01

// An archive of a.txt and b.txt as they were in 2000.
struct UpdateTest : PkzipTest {
    void SetUp() override {
        c.Write("a.txt", "a old");
        c.Write("b.txt", "b old");
        // The times are set after the writes, which would move them to now, and before PKZIP runs,
        // since the entries take their times from the files.
        SetTime("a.txt", Old);
        SetTime("b.txt", Old);
        ASSERT_EQ(Pkzip({"arc", "a.txt", "b.txt"}).Status, 0);
        // a.txt changes later; b.txt changes but keeps an older time.
        c.Write("a.txt", "a new");
        SetTime("a.txt", Newer);
        c.Write("b.txt", "b new");
        // Ten seconds is more than one DOS time step, so the file is plainly older than its entry.
        // Later, "b new" in the archive shows that the time was ignored, "b old" that it was
        // heeded.
        SetTime("b.txt", Old - 10);
        c.Write("c.txt", "c");
    }
};

TEST_F(UpdateTest, AddReplacesEveryNamedEntry) {
    ProgramRun run = Pkzip({"-a", "arc", "a.txt", "b.txt", "c.txt"});
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(Listed("arc.zip"), (Names{"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(Printed("arc.zip", "a.txt"), "a new");
    EXPECT_EQ(Printed("arc.zip", "b.txt"), "b new");
    EXPECT_NE(run.Output.find("updating: a.txt"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("  adding: c.txt"), std::string::npos) << run.Output;
}

TEST_F(UpdateTest, UpdateAddsNewFilesAndReplacesOlderEntriesOnly) {
    ProgramRun run = Pkzip({"-u", "arc", "a.txt", "b.txt", "c.txt"});
    ASSERT_EQ(run.Status, 0) << run.Output;
    ExpectSound("arc.zip");
    EXPECT_EQ(Listed("arc.zip"), (Names{"a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(Printed("arc.zip", "a.txt"), "a new");
    EXPECT_EQ(Printed("arc.zip", "b.txt"), "b old");
    EXPECT_EQ(Printed("arc.zip", "c.txt"), "c");
}

TEST_F(UpdateTest, FreshenReplacesOlderEntriesAndAddsNothing) {
    ProgramRun run = Pkzip({"-f", "arc", "a.txt", "b.txt", "c.txt"});
    ASSERT_EQ(run.Status, 0) << run.Output;
    ExpectSound("arc.zip");
    EXPECT_EQ(Listed("arc.zip"), (Names{"a.txt", "b.txt"}));
    EXPECT_EQ(Printed("arc.zip", "a.txt"), "a new");
    EXPECT_EQ(Printed("arc.zip", "b.txt"), "b old");
}

TEST_F(UpdateTest, FreshenWithoutNamesLooksAtEveryEntry) {
    ProgramRun run = Pkzip({"/F", "arc"});
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(Listed("arc.zip"), (Names{"a.txt", "b.txt"}));
    EXPECT_EQ(Printed("arc.zip", "a.txt"), "a new");
    EXPECT_EQ(Printed("arc.zip", "b.txt"), "b old");
}

TEST_F(UpdateTest, NothingNewerLeavesTheArchiveAlone) {
    // The file now has its entry's time but still the text "a new". An equal time must not count
    // as newer, so not even a rewrite with the same entries is allowed.
    SetTime("a.txt", Old);
    std::string before = c.Read("arc.zip");
    ProgramRun run = Pkzip({"-u", "arc", "a.txt", "b.txt"});
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_TRUE(c.Read("arc.zip") == before);
}

TEST_F(PkzipTest, MoveDeletesTheSourcesOnceTheArchiveIsWritten) {
    c.Write("work/keep.txt", "keep");
    c.Write("work/go.txt", "go");
    c.Write("work/tree/x.txt", "x");
    c.Write("work/tree/y/z.txt", "z");
    ProgramRun run = Pkzip({"-mr", "moved", "go.txt", "tree"}, "work");
    ASSERT_EQ(run.Status, 0) << run.Output;
    ExpectSound("work/moved.zip");
    EXPECT_EQ(Listed("work/moved.zip"),
              (Names{"go.txt", "tree/", "tree/x.txt", "tree/y/", "tree/y/z.txt"}));
    EXPECT_EQ(Printed("work/moved.zip", "tree/y/z.txt"), "z");
    EXPECT_EQ(FilesIn("work"), (Names{"keep.txt", "moved.zip"}));
}

TEST_F(PkzipTest, MoveKeepsAReadOnlySourceAndSaysSo) {
    c.Write("ro.txt", "ro");
    c.Write("rw.txt", "rw");
    // On POSIX, deleting a file needs write permission on its directory, not on the file, so a
    // bare unlink would succeed here. The refusal has to come from PKZIP's own look at the mode.
    c.SetMode("ro.txt", 0444);
    ProgramRun run = Pkzip({"-m", "moved", "ro.txt", "rw.txt"});
    EXPECT_NE(run.Status, 0) << run.Output;
    EXPECT_NE(run.Output.find("cannot delete ro.txt: Permission denied"), std::string::npos)
        << run.Output;
    // A source that cannot be deleted undoes nothing: both entries stay, and rw.txt is still
    // removed.
    EXPECT_EQ(Listed("moved.zip"), (Names{"ro.txt", "rw.txt"}));
    EXPECT_EQ(FilesIn(), (Names{"moved.zip", "ro.txt"}));
}

// A self-extracting archive: a script before the entries, whose offsets
// count from the start of the file (as `zip -A` leaves them) or from the end
// of the script (the script only put in front). Changing the archive keeps
// the script, and the offsets come out right.
TEST_F(PkzipTest, AScriptBeforeTheEntriesIsKept) {
    const std::string stub = "#!/bin/sh\necho unpacking\nexit 0\n";
    c.Write("a.txt", "a");
    c.Write("b.txt", "b");
    c.Write("c.txt", "c");
    for (bool adjusted : {false, true}) {
        SCOPED_TRACE(adjusted ? "offsets from the start of the file"
                              : "offsets from the end of the script");
        ASSERT_EQ(Pkzip({"plain", "a.txt", "b.txt"}).Status, 0);
        c.Write("sfx.zip", stub + c.Read("plain.zip"));
        c.SetMode("sfx.zip", 0755);
        if (adjusted) {
            // The script is 32 bytes long. An entry at offset 0 of plain.zip lies at 32 in
            // sfx.zip, but its recorded offset stays 0 until `zip -A` makes it 32.
            ProgramRun adjust = RunProgram({"/usr/bin/zip", "-qA", c.Path("sfx.zip")}, c.Root(),
                                           Environment());
            ASSERT_EQ(adjust.Status, 0) << adjust.Output;
        }
        // The second change works on the result of the first: a, b becomes a, b, c and then b, c.
        // Each must leave offsets that count from the start of the file, or unzip reports extra
        // bytes.
        for (std::vector<std::string> args :
             {Names{"-a", "sfx", "c.txt"}, Names{"-d", "sfx", "a.txt"}}) {
            SCOPED_TRACE(args[0]);
            ProgramRun run = Pkzip(args);
            ASSERT_EQ(run.Status, 0) << run.Output;
            EXPECT_TRUE(c.Read("sfx.zip").starts_with(stub));
            ProgramRun test = Unzip({"-t", c.Path("sfx.zip")});
            EXPECT_EQ(test.Status, 0) << test.Output;
            EXPECT_EQ(test.Output.find("extra bytes"), std::string::npos) << test.Output;
        }
        EXPECT_EQ(Listed("sfx.zip"), (Names{"b.txt", "c.txt"}));
        EXPECT_EQ(Printed("sfx.zip", "c.txt"), "c");
        ProgramRun view = Pkzip({"-v", "sfx"});
        EXPECT_NE(view.Output.find(" 2 file(s)"), std::string::npos) << view.Output;
        EXPECT_EQ(RunProgram({c.Path("sfx.zip")}, c.Root(), Environment()).Output, "unpacking\n");
        std::filesystem::remove(c.Path("sfx.zip"));
        std::filesystem::remove(c.Path("plain.zip"));
    }
}

TEST_F(PkzipTest, DeleteTakesEntriesByNameDirectoryOrPattern) {
    c.Write("a.txt", "a");
    c.Write("b.log", "b");
    c.Write("c.log", "c");
    c.Write("d/e.txt", "e");
    c.Write("f.txt", "f");
    ASSERT_EQ(Pkzip({"-r", "arc", "a.txt", "b.log", "c.log", "d", "f.txt"}).Status, 0);
    // A.TXT takes a.txt despite its case, the pattern takes both logs, and d takes d/e.txt, which
    // leaves f.txt alone.
    ProgramRun run = Pkzip({"-d", "arc", "A.TXT", "*.log", "d"});
    ASSERT_EQ(run.Status, 0) << run.Output;
    ExpectSound("arc.zip");
    EXPECT_EQ(Listed("arc.zip"), (Names{"f.txt"}));
    EXPECT_EQ(Printed("arc.zip", "f.txt"), "f");
    EXPECT_NE(run.Output.find("deleting: d/e.txt"), std::string::npos) << run.Output;
}
}  // namespace
