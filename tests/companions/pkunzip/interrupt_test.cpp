// An interrupt in the middle of a file leaves nothing of it behind.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "crafted_archive.h"
#include "pkunzip_harness.h"

namespace pkunzip_test {
namespace {

bool HoldsTemporaryFile(const TempDir& dir) {
    for (const std::string& path : dir.Listing("target"))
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

}  // namespace
}  // namespace pkunzip_test
