#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>

#include "platform/write_all.h"
#include "temp_tree.h"

namespace {

std::atomic<int> Interruptions{0};

void CountInterruption(int) { Interruptions.fetch_add(1); }

// A handler without SA_RESTART, so a write blocked when the signal comes
// returns EINTR, or the part it wrote, as it would under a terminal's signals.
class InterruptingSignal {
public:
    InterruptingSignal() {
        struct sigaction action {};
        action.sa_handler = CountInterruption;
        sigemptyset(&action.sa_mask);
        sigaction(SIGUSR1, &action, &previous_);
    }
    ~InterruptingSignal() { sigaction(SIGUSR1, &previous_, nullptr); }

private:
    struct sigaction previous_ {};
};

std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

// Until the writer cannot go on: the pipe holds all it can, or the writer gave up.
void WaitUntilFull(int readEnd, int capacity, const std::atomic<bool>& finished) {
    int waiting = 0;
    while (!finished && (::ioctl(readEnd, FIONREAD, &waiting) != 0 || waiting < capacity)) sched_yield();
}

std::string ReadUpTo(int fd, std::size_t count) {
    std::string got;
    char chunk[4096];
    while (got.size() < count) {
        ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, count - got.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got.append(chunk, static_cast<std::size_t>(n));
    }
    return got;
}

// The writer is stopped by a full pipe again and again and signalled there:
// some calls come back with EINTR, others with a part written.
TEST(WriteAll, EveryByteCrossesAPipeThatSignalsInterrupt) {
    InterruptingSignal signal;
    Interruptions = 0;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::fcntl(fds[1], F_SETPIPE_SZ, 4096);
    int capacity = ::fcntl(fds[1], F_GETPIPE_SZ);
    ASSERT_GT(capacity, 0);
    const std::string sent = Pattern(static_cast<std::size_t>(capacity) * 40);
    std::atomic<bool> finished{false};
    int result = -1;
    std::thread writer([&] {
        result = WriteAll(fds[1], sent);
        ::close(fds[1]);
        finished = true;
    });
    std::string got;
    for (int round = 0; round < 30 && !finished; ++round) {
        WaitUntilFull(fds[0], capacity, finished);
        if (!finished) pthread_kill(writer.native_handle(), SIGUSR1);
        got += ReadUpTo(fds[0], static_cast<std::size_t>(capacity));
    }
    got += ReadUpTo(fds[0], sent.size());
    writer.join();
    ::close(fds[0]);
    EXPECT_EQ(result, 0);
    EXPECT_GT(Interruptions.load(), 0);
    ASSERT_EQ(got.size(), sent.size());
    EXPECT_TRUE(got == sent);
}

TEST(WriteAll, AFailedWriteGivesItsErrorNumber) {
    int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    EXPECT_EQ(WriteAll(full, "text"), ENOSPC);
    ::close(full);
    EXPECT_EQ(WriteAll(-1, "text"), EBADF);
    EXPECT_EQ(WriteAll(-1, ""), 0);  // nothing to write, nothing tried
}

TEST(WriteAllAt, WritesInPlaceAndLeavesTheOffsetAlone) {
    TempTree t;
    t.Write("f", "0123456789");
    int fd = ::open(t.At("f").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(WriteAllAt(fd, 5, "abc"), 0);
    EXPECT_EQ(WriteAllAt(fd, 12, "z"), 0);  // past the end: the gap reads as zeros
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 0);
    ::close(fd);
    EXPECT_EQ(t.Read("f"), std::string("01234abc89\0\0z", 13));
}

}  // namespace
