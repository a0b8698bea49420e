// Print mode into a file named by PLIX_PRINTER, without a spooler, and through
// the real CUPS scheduler into the capture queue that scripts/start-cups adds.

#include <gtest/gtest.h>

#include <unistd.h>

#include "plix_harness.h"

namespace plix_test {
namespace {

// Holds a tab inside a line, a tab at the start, an empty line, both LF and CRLF endings, and a
// last line with no ending.
const std::string TabbedSource = "two\ttabs\there\n\n\tlead\r\nlast line";
// Each tab becomes exactly two blanks wherever it stands, with no tab stops: "two" ends at column
// 3 and "tabs" starts after two blanks. Each line ends in CRLF, the unfinished last one too, and a
// form feed line closes the job.
const std::string TabbedPrinted = "two  tabs  here\r\n\r\n  lead\r\nlast line\r\n\f\r\n";

TEST(PlixPrintMode, IntoThePrinterFileWithTabsReplaced) {
    TempDir dir;
    dir.Write("a.txt", TabbedSource);
    // The layout switches /N, /D and /T must leave no trace in the printed bytes; without /Z the
    // banner appears on standard error.
    const RunResult run = RunPlix(dir.Path(), {"a.txt", "ignored.txt", "/P", "/N", "/D", "/T", "Title"},
                                  "", {"PLIX_PRINTER=" + (dir / "printer")});
    EXPECT_EQ(run.Err, BannerAndGap() + "\n");
    EXPECT_EQ(dir.Read("printer"), TabbedPrinted);
    // The second word is still a valid target name, so this proves that print mode does not create
    // it.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "ignored.txt"));
}

TEST(PlixPrintMode, EmptySourceSendsOnlyTheFormFeedAndJobsFollowEachOther) {
    TempDir dir;
    dir.Write("empty.txt", "");
    const std::vector<std::string> env = {"PLIX_PRINTER=" + (dir / "printer")};
    RunPlix(dir.Path(), {"empty.txt", "/P", "/Z"}, "", env);
    // The second run must append: a printer file that was truncated on opening would hold one form
    // feed instead of two.
    RunPlix(dir.Path(), {"empty.txt", "/P", "/Z"}, "", env);
    EXPECT_EQ(dir.Read("printer"), "\f\r\n\f\r\n");
}

TEST(PlixPrintMode, MarginIsAskedButNotUsed) {
    TempDir dir;
    dir.Write("a.txt", "x\n");
    // The answer 30 has to be supplied because /R still prompts, yet "x" comes out with no
    // indentation.
    const RunResult run = RunPlix(dir.Path(), {"a.txt", "/P", "/R", "/Z"}, "30\n",
                                  {"PLIX_PRINTER=" + (dir / "lpt")});
    EXPECT_EQ(run.Err, "\nEnter right margin: \n\n");
    EXPECT_EQ(dir.Read("lpt"), "x\r\n\f\r\n");
}

TEST(PlixPrintMode, UnreachablePrinterIsOneLine) {
    TempDir dir;
    dir.Write("a.txt", "x\n");
    // The first case names no printer file, so plix turns to lp and cannot find it on the PATH;
    // the second cannot open the named file.
    const struct {
        std::vector<std::string> env;
        std::string line;
    } cases[] = {
        {{"PATH=/nonexistent"}, "Printer not ready: cannot run lp: No such file or directory\n"},
        {{"PLIX_PRINTER=" + (dir / "no/such/device")},
         "Printer not ready: " + (dir / "no/such/device") + ": No such file or directory\n"},
    };
    for (const auto& c : cases) {
        const RunResult run = RunPlix(dir.Path(), {"a.txt", "/P", "/Z"}, "", c.env);
        EXPECT_EQ(run.Err, "\n" + c.line + "\n");
        EXPECT_EQ(run.Status, 1);
    }
}

TEST(PlixPrintMode, SpoolerThatRefusesTheJobIsOneLine) {
    TempDir dir;
    dir.Write("a.txt", "x\n");
    // The process id keeps the name clear of real queues, and the dead socket path makes lp fail
    // whether or not a scheduler is running.
    const std::string queue = "PRINTER=plix-no-such-queue-" + std::to_string(getpid());
    const RunResult run = RunPlix(dir.Path(), {"a.txt", "/P", "/Z"}, "",
                                  {queue, "CUPS_SERVER=/nonexistent/cups.sock"});
    // Only the start is compared, as the rest is lp's own wording. The assertion must stop the
    // test here, since the substr below would throw on text shorter than two characters.
    ASSERT_EQ(run.Err.rfind("\nPrinter not ready: lp: ", 0), 0u) << run.Err;
    // One line end before the message, one after it and one closing blank line; a message from lp
    // spread over several lines would raise the count.
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 3);
    EXPECT_EQ(run.Err.substr(run.Err.size() - 2), "\n\n");
}

// What lpstat says, on either stream.
std::string LpstatSays(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"lpstat"};
    argv.insert(argv.end(), args.begin(), args.end());
    ProgramOptions options = WithTestsEnvironment();
    options.Output = ProgramOptions::Streams::Joined;
    return RunProgram(argv, options).Out;
}

constexpr const char* Queue = "plix-capture";
constexpr const char* CaptureDir = "/var/spool/plix-capture";

// The capture backend writes <job>.job and then <job>.title; wait for the title.
std::string CapturedJob(const std::string& title) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        // With an error code, a directory that cannot be opened yields an empty range instead of
        // an exception, so the loop simply tries again until the deadline.
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(CaptureDir, ignored)) {
            if (entry.path().extension() != ".title" ||
                TempDir::ReadFile(entry.path().string()) != title + "\n")
                continue;
            std::filesystem::path job = entry.path();
            job.replace_extension(".job");
            std::string bytes = TempDir::ReadFile(job.string());
            // Taking the job away keeps the capture directory from filling up. The return follows
            // at once, so the directory iterator is not advanced after the removal.
            std::filesystem::remove(entry.path(), ignored);
            std::filesystem::remove(job, ignored);
            return bytes;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << "no job titled " << title << " arrived in " << CaptureDir;
    return {};
}

TEST(PlixPrintMode, ThroughCupsTheBytesArriveUnchanged) {
    const bool running = LpstatSays({"-r"}).find("scheduler is running") != std::string::npos;
    // The queue's device must mention the capture directory; a queue that merely has the same name
    // does not count.
    const bool queued = running && LpstatSays({"-v", Queue}).find(CaptureDir) != std::string::npos;
    if (!queued) {
        const std::string why = running ? std::string("queue ") + Queue + " is missing"
                                        : std::string("no CUPS scheduler is running");
        // Root could have started the scheduler, so a missing queue is a failure there; other
        // users can only skip.
        if (geteuid() == 0) {
            FAIL() << why << "; scripts/start-cups starts it and adds the queue";
        }
        GTEST_SKIP() << why << " and starting one needs root (scripts/start-cups)";
    }
    TempDir dir;
    // The file name is also the job title that CapturedJob looks for, so the process id and
    // directory name keep concurrent or leftover jobs from matching.
    const std::string name = "job-" + std::to_string(getpid()) + "-" + dir.Path().filename().string() +
                             ".txt";
    dir.Write(name, TabbedSource);
    const RunResult run = RunPlix(dir.Path(), {name, "/P", "/Z"}, "", {std::string("PRINTER=") + Queue});
    EXPECT_EQ(run.Err, "\n\n");
    EXPECT_EQ(CapturedJob(name), TabbedPrinted);
}

}  // namespace
}  // namespace plix_test
