// Ctrl-C, SIGTERM and SIGHUP sent to plix from outside, its keys on a pipe:
// each stops the run as Esc does.

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#include "plix_harness.h"

namespace plix_test {
namespace {

// A running plix whose standard error is read as it comes.
class LivePlix {
public:
    // With `inputEnds`, its standard input ends after the answers.
    LivePlix(const TempDir& dir, const std::vector<std::string>& args, const std::string& answers,
             bool inputEnds = false)
        : program_(PlixCommand(args), Options(dir, answers, inputEnds)) {
        fcntl(program_.ErrorPipe(), F_SETFL, fcntl(program_.ErrorPipe(), F_GETFL) | O_NONBLOCK);
    }

    bool Started() const { return program_.Started(); }
    void Signal(int number) const { kill(program_.Pid(), number); }
    // What it said on standard error so far.
    const std::string& Said() {
        char chunk[4096];
        const int errors = program_.ErrorPipe();
        for (ssize_t got = read(errors, chunk, sizeof chunk); got > 0;
             got = read(errors, chunk, sizeof chunk))
            said_.append(chunk, static_cast<size_t>(got));
        return said_;
    }
    bool WaitUntilSaid(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (Said().find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    int Status() {
        const ProgramResult run = program_.Finish();
        said_ += run.Err;
        return ExitStatus(run);
    }

private:
    static ProgramOptions Options(const TempDir& dir, const std::string& answers, bool inputEnds) {
        ProgramOptions options = PlixOptions(dir.Path(), {"PATH=/usr/bin:/bin"}, answers);
        options.InputStaysOpen = !inputEnds;
        return options;
    }

    StartedProgram program_;
    std::string said_;
};

const std::string Asked = "\nFile exists, overwrite?\n\n";
const std::string Aborted = "Aborting at users request. . .\n\n";

TEST(PlixStopSignal, StopsFormattingAtALineEndWithEveryPageMadeWritten) {
    TempDir dir;
    dir.Write("big.txt", NumberedLines(100000));
    RunPlix(dir.Path(), {"big.txt", "full.txt", "/Z"});
    const std::string full = dir.Read("full.txt");
    // Standard input that ended, as from /dev/null, takes no key but still the stop.
    const struct {
        int signal;
        bool inputEnds;
    } cases[] = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGINT, true}, {SIGTERM, true}};
    for (const auto& c : cases) {
        const std::string where = std::string(strsignal(c.signal)) +
                                  (c.inputEnds ? ", input ended" : "");
        // A fifo that this test drains slowly, so formatting cannot finish first.
        std::filesystem::remove(dir.Path() / "out.fifo");
        ASSERT_EQ(mkfifo((dir / "out.fifo").c_str(), 0600), 0);
        const int fifo = open((dir / "out.fifo").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(fifo, 0);
        LivePlix plix(dir, {"big.txt", "out.fifo", "/Z"}, "y", c.inputEnds);
        ASSERT_TRUE(plix.Started());
        const std::string got = ReadFifo(
            fifo, 512 * 1024, [&] { plix.Signal(c.signal); },
            [&] { return plix.Said().find("Aborting") != std::string::npos; });
        EXPECT_EQ(plix.Status(), 130) << where;
        EXPECT_EQ(plix.Said(), Asked + Aborted) << where;
        ASSERT_GE(got.size(), 512u * 1024u) << where;
        EXPECT_LT(got.size(), full.size()) << where;
        EXPECT_EQ(full.compare(0, got.size(), got), 0) << where << ": not the start of the full pages";
        EXPECT_EQ(got.substr(got.size() - 2), "\r\n") << where;
    }
}

TEST(PlixStopSignal, AtTheOverwriteQuestionLeavesTheTarget) {
    TempDir dir;
    dir.Write("a.txt", "new\n");
    dir.Write("b.txt", "old");
    LivePlix plix(dir, {"a.txt", "b.txt", "/Z"}, "");
    ASSERT_TRUE(plix.Started());
    ASSERT_TRUE(plix.WaitUntilSaid(Asked));
    plix.Signal(SIGTERM);
    EXPECT_EQ(plix.Status(), 130);
    EXPECT_EQ(plix.Said(), Asked + Aborted);
    EXPECT_EQ(dir.Read("b.txt"), "old");
}

}  // namespace
}  // namespace plix_test
