// An interrupt in the middle of a file leaves nothing of it behind.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <random>

#include "crafted_archive.h"
#include "pkunzip_harness.h"
#include "traced_run.h"

namespace pkunzip_test {
namespace {

bool HoldsTemporaryFile(const TempDir& dir, const std::string& target = "target") {
    for (const std::string& path : dir.Listing(target))
        if (std::filesystem::path(path).filename().string().rfind(".PKUNZIP-", 0) == 0) return true;
    return false;
}

TEST(PkunzipInterrupt, TheHalfWrittenFileIsRemoved) {
    for (int signalNumber : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signalNumber);
        TempDir dir;
        WriteCraftedArchive(dir.Path("a.tar"), Format::Tar,
                            {File("big.bin", std::string(4 << 20, 'b'))});
        std::string archive = dir.Read("a.tar");
        ASSERT_EQ(::mkfifo(dir.Path("pipe.tar").c_str(), 0600), 0);
        Shell(dir.Root(), "mkdir target");
        pid_t child = StartPkunzip({"pipe.tar", "target"}, dir.Root());
        // The archive comes in through the fifo and stops halfway through the file.
        int fifo = ::open(dir.Path("pipe.tar").c_str(), O_WRONLY);
        EXPECT_EQ(::write(fifo, archive.data(), 1 << 20), 1 << 20);
        for (int tries = 0; tries < 6000 && !HoldsTemporaryFile(dir); ++tries) ::usleep(10000);
        EXPECT_TRUE(HoldsTemporaryFile(dir)) << "the file was never begun";
        ::kill(child, signalNumber);
        int raw = 0;
        ::waitpid(child, &raw, 0);
        ::close(fifo);
        EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == signalNumber) << raw;
        EXPECT_EQ(dir.Listing("target"), std::vector<std::string>{});
    }
}

// Stopped while its threads write, then told to end: nothing of the files
// they had begun is left. Runs are stopped again and again until one is
// caught with a file begun.
TEST(PkunzipInterrupt, TheFilesOfEveryThreadAreRemoved) {
    TempDir dir;
    std::mt19937 random(5);
    std::vector<CraftedEntry> entries;
    for (int i = 0; i < 64; ++i) {
        std::string bytes(512 << 10, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        entries.push_back(File("d" + std::to_string(i % 8) + "/f" + std::to_string(i), bytes));
    }
    WriteCraftedArchive(dir.Path("a.zip"), Format::StoredZip, entries);
    bool caught = false;
    for (int run = 0; run < 50 && !caught; ++run) {
        std::filesystem::remove_all(dir.Path("target"));
        pid_t child = StartPkunzip({"a.zip", "target"}, dir.Root());
        int raw = 0;
        while (!caught) {
            ::usleep(500);
            ::kill(child, SIGSTOP);
            if (::waitpid(child, &raw, WUNTRACED) != child || !WIFSTOPPED(raw)) break;  // it has ended
            caught = HoldsTemporaryFile(dir);
            if (!caught) ::kill(child, SIGCONT);
        }
        if (!caught) continue;
        ::kill(child, SIGTERM);
        ::kill(child, SIGCONT);
        ::waitpid(child, &raw, 0);
        EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == SIGTERM) << raw;
        EXPECT_FALSE(HoldsTemporaryFile(dir));
    }
    EXPECT_TRUE(caught) << "no run was ever stopped with a file begun";
}

// The regular files below `relative`, none of them a temporary one.
std::vector<std::string> Files(const TempDir& dir, const std::string& relative) {
    std::vector<std::string> files;
    for (const std::string& path : dir.Listing(relative))
        if (S_ISREG(dir.Info(relative + "/" + path).st_mode)) files.push_back(path);
    return files;
}

// A signal at the moment the file's first bytes are to be written, whether
// it is being made under its own name or under a temporary one: nothing of
// it is left, and a file it was to replace is untouched.
TEST(PkunzipInterrupt, ASignalAtTheFirstWriteLeavesNoPartOfTheFile) {
    struct Case {
        const char* What;
        std::string Data;
        std::vector<std::string> Options;
        std::string Before;     // out/d/f's content before the run, if any
        std::string Beside;     // another file in out/d before the run, if any
        const char* BegunName;  // the file that is there when the signal comes
        int Signal;
    };
    const std::string tiny(120, 't');
    const std::string large(600 << 10, 'l');
    const Case cases[] = {
        {"a small file in a new target, under its own name", tiny, {}, "", "", "d/f", SIGTERM},
        {"a small file beside files already there", tiny, {}, "", "mine", "d/f", SIGINT},
        {"a large file, under a temporary name", large, {}, "", "", nullptr, SIGINT},
        {"a small file that replaces one", tiny, {"-o"}, "old", "", nullptr, SIGTERM},
        {"a small file that replaces one, quitting", tiny, {"-o"}, "old", "", nullptr, SIGQUIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TempDir dir;
        WriteCraftedArchive(dir.Path("a.zip"), Format::Zip, {File("d/f", c.Data)});
        if (!c.Before.empty()) dir.Write("out/d/f", c.Before);
        if (!c.Beside.empty()) dir.Write("out/d/beside", c.Beside);
        std::vector<std::string> args = c.Options;
        args.insert(args.end(), {"a.zip", "out"});
        std::string opened;
        std::int64_t file = -1;
        Held held = RunHeld(
            args, dir.Root(),
            [&](const SystemCall& call) {
                if (call.Number == SYS_openat && call.Entry) opened = call.Text(1);
                if (call.Number == SYS_openat && !call.Entry &&
                    (opened == "f" || opened.starts_with(".PKUNZIP-")))
                    file = call.Result;
                return call.Entry && call.Number == SYS_write && file >= 0 &&
                       call.Args[0] == static_cast<std::uint64_t>(file);
            },
            [&](const SystemCall& call) {
                bool begun = c.BegunName ? dir.Has("out/" + std::string(c.BegunName)) &&
                                               dir.Info("out/" + std::string(c.BegunName)).st_size == 0
                                         : HoldsTemporaryFile(dir, "out");
                EXPECT_TRUE(begun) << "the file was not begun where it should be";
                ::kill(call.Pid, c.Signal);
                return false;
            });
        EXPECT_TRUE(held.Stopped) << "the file was never written";
        EXPECT_EQ(held.Status, 128 + c.Signal);
        std::vector<std::string> left;
        if (!c.Before.empty()) left.push_back("d/f");
        if (!c.Beside.empty()) left.push_back("d/beside");
        std::sort(left.begin(), left.end());
        EXPECT_EQ(Files(dir, "out"), left);
        if (!c.Before.empty()) {
            EXPECT_EQ(dir.Read("out/d/f"), c.Before);
        }
        if (!c.Beside.empty()) {
            EXPECT_EQ(dir.Read("out/d/beside"), c.Beside);
        }
    }
}

}  // namespace
}  // namespace pkunzip_test
