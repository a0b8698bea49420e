// An interrupt in the middle of a file leaves nothing of it behind.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "crafted_archive.h"
#include "pkunzip_harness.h"

namespace pkunzip_test {
namespace {

bool HoldsTemporaryFile(const TempDir& dir) {
    for (const std::string& path : dir.Listing("target"))
        if (path.rfind(".PKUNZIP-", 0) == 0) return true;
    return false;
}

TEST(PkunzipInterrupt, TheHalfWrittenFileIsRemoved) {
    for (int signalNumber : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signalNumber);
        TempDir dir;
        WriteCraftedArchive(dir.Path("a.tar"), Format::Tar, {File("big.bin", std::string(4 << 20, 'b'))});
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

}  // namespace
}  // namespace pkunzip_test
