/*
 * Makes PKZIP runs fail or stop in different ways and checks that an existing archive keeps its
 * exact bytes. MakeOld builds old.zip and remembers its bytes; after the disturbed run
 * ExpectOldArchiveWhole compares against them, so it needs MakeOld first with the same directory.
 * Tests that must catch PKZIP in mid-run start it as a RunningProgram, hold it on a full pipe with
 * WaitsOnItsOutput, and then signal it or read its thread count. The last test checks malformed
 * command lines, which must leave no archive behind.
 */
#include <sys/mount.h>
#include <sched.h>
#include <sys/resource.h>

#include <chrono>
#include <random>
#include <thread>

#include "pkzip_fixture.h"

namespace {
// The fixed seed gives the same bytes on each run. They do not deflate, so an archive of them
// needs about as much room as the input.
std::string Noise(std::size_t size) {
    std::mt19937 generator(42);
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(generator());
    return bytes;
}

// A sound archive old.zip of one file in the directory `dir`.
struct FailureTest : PkzipTest {
    std::string before;
    void MakeOld(const std::string& dir = "") {
        c.Write(dir + "/old.txt", "the old archive holds this");
        ASSERT_EQ(Pkzip({"old", "old.txt"}, dir).Status, 0);
        before = c.Read(dir + "/old.zip");
    }
    // Any nonzero status passes here, so a run killed by a signal counts too; tests that expect a
    // certain status check it themselves. The prefix ends in a dot, so old.zip itself does not
    // match but a name such as old.zip.x does.
    void ExpectOldArchiveWhole(const ProgramRun& run, const std::string& dir = "") {
        EXPECT_NE(run.Status, 0) << run.Output;
        EXPECT_TRUE(c.Read(dir + "/old.zip") == before) << "the old archive changed";
        for (const std::string& name : FilesIn(dir))
            EXPECT_FALSE(name.starts_with("old.zip.")) << "a temporary file is left: " << name;
    }
};

TEST_F(FailureTest, ANameThatDoesNotExistChangesNothing) {
    MakeOld();
    c.Write("new.txt", "new");
    // new.txt could be added on its own; the one missing name must fail the whole run.
    ProgramRun run = Pkzip({"old", "new.txt", "missing.txt"});
    ExpectOldArchiveWhole(run);
    EXPECT_NE(run.Output.find("missing.txt"), std::string::npos) << run.Output;
    EXPECT_EQ(Pkzip({"-d", "old", "missing.txt"}).Status, 1);
    EXPECT_TRUE(c.Read("old.zip") == before);
}

TEST_F(FailureTest, AFileSizeLimitChangesNothing) {
    MakeOld();
    c.Write("noise.bin", Noise(3 << 20));
    // The input is 3 MiB and the limit 1 MiB, so the new archive cannot be finished. A write past
    // RLIMIT_FSIZE raises SIGXFSZ, or fails with EFBIG where that signal is ignored.
    ProgramRun run = Pkzip({"old", "noise.bin"}, "", [] {
        struct rlimit limit {
            1 << 20, 1 << 20
        };
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    ExpectOldArchiveWhole(run);
}

TEST_F(FailureTest, AFullDiskChangesNothing) {
    c.MakeDir("small");
    if (::mount("tmpfs", c.Path("small").c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    // Unmounts at the end of the test body, before the fixture and its drive are destroyed.
    // MNT_DETACH works even if something still uses the mount.
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{c.Path("small")};
    MakeOld("small");
    // The input lies outside the 1 MiB tmpfs, so only the archive takes up room there.
    c.Write("noise.bin", Noise(3 << 20));
    ExpectOldArchiveWhole(Pkzip({"old", "../noise.bin"}, "small"), "small");
}

TEST_F(FailureTest, WhatIsNotAnArchiveOrMayNotBeWrittenIsLeftAlone) {
    c.Write("a.txt", "a");
    c.Write("text.zip", "this is no archive");
    ProgramRun run = Pkzip({"text", "a.txt"});
    EXPECT_EQ(run.Status, 1) << run.Output;
    EXPECT_EQ(c.Read("text.zip"), "this is no archive");
    MakeOld();
    // Replacing a file by rename needs write permission on its directory, not on the file, so mode
    // 0444 alone would not stop that.
    c.SetMode("old.zip", 0444);
    ExpectOldArchiveWhole(Pkzip({"old", "a.txt"}));
    ExpectOldArchiveWhole(Pkzip({"-d", "old", "old.txt"}));
}

// PKZIP says a line per file as it writes; with nobody reading a small pipe
// it waits in the middle of the archive.
struct WritingTest : FailureTest {
    // RunningProgram takes the whole command line, so the program's path comes first here, which
    // Pkzip() otherwise adds.
    std::vector<std::string> args{PKZIP_PATH, "old"};
    void SetUp() override {
        MakeOld();
        // The 300 names alone come to 11290 bytes, well over the 4096 the pipe is cut down to.
        for (int i = 0; i < 300; ++i) {
            std::string name = "a_file_with_a_long_name_number_" + std::to_string(i) + ".txt";
            c.Write(name, name);
            args.push_back(name);
        }
    }
    // Call this right after the start: the kernel refuses to shrink a pipe below what it already
    // holds. It polls for up to 2000 × 10 ms, about 20 seconds, until wchan names the kernel's
    // pipe write as the place where the process sleeps.
    static bool WaitsOnItsOutput(RunningProgram& pkzip) {
        if (::fcntl(pkzip.OutputPipe(), F_SETPIPE_SZ, 4096) <= 0) return false;
        std::string waitingIn;
        for (int tries = 0; tries < 2000 && waitingIn.find("pipe_write") == std::string::npos; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            waitingIn = ReadWholeFile("/proc/" + std::to_string(pkzip.Pid()) + "/wchan");
        }
        return waitingIn.find("pipe_write") != std::string::npos;
    }
};

// There Ctrl-C, Ctrl-\, a hang-up or a termination request reaches it.
TEST_F(WritingTest, CtrlCWhileWritingChangesNothing) {
    for (int signal : {SIGINT, SIGQUIT, SIGHUP, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        RunningProgram pkzip(args, c.Root(), Environment());
        ASSERT_TRUE(WaitsOnItsOutput(pkzip)) << "PKZIP never waited on its output";
        ::kill(pkzip.Pid(), signal);
        ProgramRun run = pkzip.Finish();
        // 130 is 128 plus SIGINT's 2, and it is expected for all four signals, so SIGTERM does not
        // give 143.
        EXPECT_EQ(run.Status, 130) << run.Output;
        EXPECT_NE(run.Output.find("interrupted; old.zip is left as it was"), std::string::npos)
            << run.Output;
        ExpectOldArchiveWhole(run);
    }
}

// One thread writes the archive, and one compresses for each processor the
// CPU affinity leaves it (taskset, a container's share), not for each the
// machine has.
TEST_F(WritingTest, CompressesOnTheProcessorsItMayUse) {
    cpu_set_t allowed;
    ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    // Allowed processors need not start at 0: with 4 and 5 allowed, the rounds use {4} and {4, 5}.
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
    for (std::size_t count : {std::size_t{1}, std::size_t{2}}) {
        if (cpus.size() < count) continue;
        SCOPED_TRACE(std::to_string(count) + " processor(s)");
        cpu_set_t narrowed;
        CPU_ZERO(&narrowed);
        for (std::size_t i = 0; i < count; ++i) CPU_SET(cpus[i], &narrowed);
        RunningProgram pkzip(args, c.Root(), Environment(),
                             [&] { ::sched_setaffinity(0, sizeof narrowed, &narrowed); });
        ASSERT_TRUE(WaitsOnItsOutput(pkzip)) << "PKZIP never waited on its output";
        std::string status = ReadWholeFile("/proc/" + std::to_string(pkzip.Pid()) + "/status");
        // One processor must give 2 threads, two must give 3. The closing newline keeps 3 from
        // matching 30.
        EXPECT_NE(status.find("\nThreads:\t" + std::to_string(count + 1) + "\n"), std::string::npos)
            << status;
        ProgramRun run = pkzip.Finish();
        // This run succeeds and changes old.zip, so the second round names files the archive
        // already holds.
        EXPECT_EQ(run.Status, 0) << run.Output;
    }
}

// Names outside the working directory are stored under their last part, so
// two of them can meet under one name; one file named twice is no clash.
TEST_F(FailureTest, TwoFilesUnderOneStoredNameAreRefused) {
    MakeOld("work");
    c.Write("p/f.txt", "p");
    c.Write("q/f.txt", "q");
    c.Write("one/src/x.c", "one");
    c.Write("two/src/y.c", "two");
    struct Case {
        Names args;
        std::string clash;
    };
    // The -m cases would remove their sources if they went through. In the -r case x.c and y.c
    // differ, but both directories would be stored as src/.
    const Case cases[] = {
        {{"-m", "old", "../p/f.txt", "../q/f.txt"}, "f.txt"},
        {{"-m", "new", "../p/f.txt", "../q/f.txt"}, "f.txt"},
        {{"-r", "old", "../one/src", "../two/src"}, "src/"},
        {{"-u", "old", "../p/f.txt", "old.txt", "../q/f.txt"}, "f.txt"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::PrintToString(test.args));
        ProgramRun run = Pkzip(test.args, "work");
        ExpectOldArchiveWhole(run, "work");
        EXPECT_EQ(run.Status, 1);
        EXPECT_NE(run.Output.find("two files would be stored as " + test.clash), std::string::npos)
            << run.Output;
        // The clash must be found before the first file is reported as added.
        EXPECT_EQ(run.Output.find("adding:"), std::string::npos) << run.Output;
        EXPECT_FALSE(c.Exists("work/new.zip"));
        EXPECT_EQ(c.Read("p/f.txt"), "p");
        EXPECT_EQ(c.Read("q/f.txt"), "q");
    }
    // Three spellings of one file, the last in another case, make one entry, and moving it must
    // not fail on the repeats.
    ProgramRun once = Pkzip({"-m", "twice", "../p/f.txt", "../p/./f.txt", "../P/F.TXT"}, "work");
    ASSERT_EQ(once.Status, 0) << once.Output;
    EXPECT_EQ(Listed("work/twice.zip"), (Names{"f.txt"}));
    EXPECT_FALSE(c.Exists("p/f.txt"));
}

TEST_F(PkzipTest, ABadCommandLineGetsOneLineOfUsage) {
    c.Write("a.txt", "a");
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{{"-x", "arc", "a.txt"},
                                                                               {"-uf", "arc", "a.txt"},
                                                                               {"-md", "arc", "a.txt"},
                                                                               {"/q", "arc"},
                                                                               {"-r"},
                                                                               {}}) {
        ProgramRun run = Pkzip(args);
        // Usage errors give 2, unlike the 1 expected above for a missing file or a name clash.
        EXPECT_EQ(run.Status, 2);
        EXPECT_TRUE(run.Output.starts_with("usage: PKZIP ")) << run.Output;
        EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1) << run.Output;
    }
    EXPECT_EQ(FilesIn(), (Names{"a.txt"}));
}
}  // namespace
