#include "pkzip_fixture.h"

namespace {
constexpr std::time_t Old = 946684800;    // 2000-01-01
constexpr std::time_t Newer = 978307200;  // 2001-01-01

// An archive of a.txt and b.txt as they were in 2000.
struct UpdateTest : PkzipTest {
    void SetUp() override {
        c.Write("a.txt", "a old");
        c.Write("b.txt", "b old");
        SetTime("a.txt", Old);
        SetTime("b.txt", Old);
        ASSERT_EQ(Pkzip({"arc", "a.txt", "b.txt"}).Status, 0);
        // a.txt changes later; b.txt changes but keeps an older time.
        c.Write("a.txt", "a new");
        SetTime("a.txt", Newer);
        c.Write("b.txt", "b new");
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
    EXPECT_EQ(Listed("work/moved.zip"), (Names{"go.txt", "tree/", "tree/x.txt", "tree/y/", "tree/y/z.txt"}));
    EXPECT_EQ(Printed("work/moved.zip", "tree/y/z.txt"), "z");
    EXPECT_EQ(FilesIn("work"), (Names{"keep.txt", "moved.zip"}));
}

TEST_F(PkzipTest, MoveKeepsAReadOnlySourceAndSaysSo) {
    c.Write("ro.txt", "ro");
    c.Write("rw.txt", "rw");
    c.SetMode("ro.txt", 0444);
    ProgramRun run = Pkzip({"-m", "moved", "ro.txt", "rw.txt"});
    EXPECT_NE(run.Status, 0) << run.Output;
    EXPECT_NE(run.Output.find("cannot delete ro.txt: Permission denied"), std::string::npos) << run.Output;
    EXPECT_EQ(Listed("moved.zip"), (Names{"ro.txt", "rw.txt"}));
    EXPECT_EQ(FilesIn(), (Names{"moved.zip", "ro.txt"}));
}

TEST_F(PkzipTest, DeleteTakesEntriesByNameDirectoryOrPattern) {
    c.Write("a.txt", "a");
    c.Write("b.log", "b");
    c.Write("c.log", "c");
    c.Write("d/e.txt", "e");
    c.Write("f.txt", "f");
    ASSERT_EQ(Pkzip({"-r", "arc", "a.txt", "b.log", "c.log", "d", "f.txt"}).Status, 0);
    ProgramRun run = Pkzip({"-d", "arc", "A.TXT", "*.log", "d"});
    ASSERT_EQ(run.Status, 0) << run.Output;
    ExpectSound("arc.zip");
    EXPECT_EQ(Listed("arc.zip"), (Names{"f.txt"}));
    EXPECT_EQ(Printed("arc.zip", "f.txt"), "f");
    EXPECT_NE(run.Output.find("deleting: d/e.txt"), std::string::npos) << run.Output;
}
}  // namespace
