// The built plix run as a script would run it: arguments, answers on a pipe,
// and what it prints and writes.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "plix_harness.h"

namespace plix_test {
namespace {

// Compared byte for byte, so the blanks before some of the line ends count.
const std::string Help =
    "\n"
    "PLIX  -  Use to format an ASCII text file before printing.  This\n"
    "utility will center the text, insert page breaks, number the pages,  \n"
    "optionally double space the text, and optionally print a title as a header. \n"
    "Source text files will automatically print centered if word-wrapped at tab 65.\n"
    "\n"
    "Usage:\n"
    "   PLIX [SourceName TargetName /Switches...] \n"
    "   Where:  \n"
    "        /N  - Do not number the pages.  Default is numbered.\n"
    "        /T  - Prompt for title to be centered top of page.  Default\n"
    "              is no header.\n"
    "        /R  - Prompt for right margin.  Default is 8.\n"
    "        /D  - Double spaced.  Default is single spaced.\n"
    "        /P  - Send SourceName to the printer. Note that this switch does\n"
    "              no formatting.\n"
    "        /Z  - Suppresses the title.\n"
    "        /H  - The help screen.\n"
    "\n"
    "\n";

// Carries the empty lines around the message. Runs with /Z print one more newline before it, where
// the banner would stand.
const std::string NotFound = "\nFile not found.\n\n";

TEST(PlixRun, HelpScreen) {
    TempDir dir;
    // Help comes without arguments and for /H in either case, also joined to another switch as in
    // /D/H. It wins over the file names: a.txt does not exist here and is not complained about. /Z
    // leaves a single newline in place of the banner.
    const struct {
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {{}, BannerAndGap() + Help},
        {{"/h"}, BannerAndGap() + Help},
        {{"a.txt", "b.txt", "/D/H"}, BannerAndGap() + Help},
        {{"/z", "/H"}, "\n" + Help},
    };
    for (const auto& c : cases) {
        const RunResult run = RunPlix(dir.Path(), c.args);
        EXPECT_EQ(run.Out, c.expected) << testing::PrintToString(c.args);
        EXPECT_EQ(run.Status, 0);
    }
}

TEST(PlixRun, SourceThatIsNoRegularFileIsNotFound) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "folder");
    // Nobody writes to this fifo, so a plain blocking open for reading would hang the run.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink("nowhere", dir.Path() / "dangling");
    // /Z alone is not the same as no arguments: it ends with the missing source and not with the
    // help screen.
    const std::vector<std::vector<std::string>> cases = {
        {"/Z"},
        {"missing.txt", "out.txt", "/Z"},
        {"folder", "out.txt", "/Z"},
        {"pipe", "out.txt", "/Z"},
        {"dangling", "out.txt", "/Z"},
        {"missing.txt", "/P", "/Z"},
    };
    for (const auto& args : cases) {
        const RunResult run = RunPlix(dir.Path(), args);
        EXPECT_EQ(run.Err, "\n" + NotFound) << testing::PrintToString(args);
        EXPECT_EQ(run.Status, 1);
    }
    // The source is checked before the target is created, so a failed run leaves no empty out.txt.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.txt"));
}

TEST(PlixRun, FormatsWithBannerAndEndsWithAnEmptyLine) {
    TempDir dir;
    dir.Write("a.txt", "hello\n");
    const RunResult run = RunPlix(dir.Path(), {"a.txt", "b.txt"});
    EXPECT_EQ(run.Err, BannerAndGap() + "\n");
    // The first line, a blank with CR LF, is 3 characters; seven blanks, hello and CR LF are 14
    // more. The seven blanks put the text in column 8, the default margin.
    EXPECT_EQ(dir.Read("b.txt").substr(0, 17), " \r\n       hello\r\n");
}

TEST(PlixRun, MarginPromptTakesTheLeadingNumber) {
    TempDir dir;
    dir.Write("a.txt", "x\n");
    // The answer abc has no leading number, which counts as no margin: x then stands at the very
    // start of its line.
    RunResult run = RunPlix(dir.Path(), {"a.txt", "b.txt", "/R", "/Z"}, "abc\n");
    EXPECT_EQ(run.Err, "\nEnter right margin: \n\n");
    EXPECT_EQ(dir.Read("b.txt").substr(0, 6), " \r\nx\r\n");
    // Without this the second run would ask about overwriting b.txt and need one more answer.
    std::filesystem::remove(dir.Path() / "b.txt");
    // Blanks inside the number are skipped, so " 1 2" means 12 and the text starts in column 12,
    // after eleven blanks.
    run = RunPlix(dir.Path(), {"a.txt", "b.txt", "/r", "/z"}, " 1 2\n");
    EXPECT_EQ(dir.Read("b.txt").substr(0, 17), " \r\n" + std::string(11, ' ') + "x\r\n");
}

TEST(PlixRun, MarginPromptIsAskedEvenForAMissingSource) {
    TempDir dir;
    // The prompt comes before the source is looked at, so the 5 is asked for although the run can
    // only fail.
    const RunResult run = RunPlix(dir.Path(), {"gone.txt", "b.txt", "/R", "/Z"}, "5\n");
    EXPECT_EQ(run.Err, "\nEnter right margin: \n" + NotFound);
}

TEST(PlixRun, TitleRunsToTheEndAndItsSwitchesCount) {
    TempDir dir;
    dir.Write("a.txt", "body\n");
    // Everything after /T becomes the title, /N included, yet /N also works as a switch. /Z stands
    // before /T and so is not part of the title.
    const RunResult run = RunPlix(dir.Path(), {"a.txt", "b.txt", "/Z", "/T", "Notes", "/N"});
    // With the title on the command line there is no prompt for it.
    EXPECT_EQ(run.Err, "\n\n");
    const std::string target = dir.Read("b.txt");
    // The title with its leading blank has 9 characters; 34 blanks before and 37 after fill a line
    // of 80.
    const std::string title = std::string(34, ' ') + " Notes /N" + std::string(37, ' ');
    // No page number stands before the form feed, which shows that the /N inside the title was
    // obeyed.
    EXPECT_EQ(target, " \r\n" + title + "\r\n \r\n \r\n \r\n \r\n       body\r\n\f\r\n");
}

TEST(PlixRun, OverwriteQuestion) {
    const struct {
        std::string answer;
        bool overwritten;
    } cases[] = {
        {"y", true},  {"Y", true},  {"\r", true},    {"\n", true}, {"x?y", true},
        {"n", false}, {"N", false}, {"\x1b", false}, {"", false},  {"zz", false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.Write("a.txt", "new\n");
        dir.Write("b.txt", "old");
        const RunResult run = RunPlix(dir.Path(), {"a.txt", "b.txt", "/Z"}, c.answer);
        const std::string asked = "\nFile exists, overwrite?\n\n";
        // The messages are the same for yes and no, so here only the contents of b.txt tell them
        // apart.
        EXPECT_EQ(run.Err, asked + "\n") << testing::PrintToString(c.answer);
        EXPECT_EQ(dir.Read("b.txt") != "old", c.overwritten) << testing::PrintToString(c.answer);
    }
}

TEST(PlixRun, OverwrittenLongerTargetHoldsOnlyTheNewOutput) {
    TempDir dir;
    dir.Write("a.txt", "new\n");
    dir.Write("long.txt", std::string(20000, 'o'));
    // The same source written to a new file gives the output to compare with.
    RunPlix(dir.Path(), {"a.txt", "fresh.txt", "/Z"});
    const std::string fresh = dir.Read("fresh.txt");
    // These two checks guard the test itself: unless the output is non-empty and shorter than the
    // old 20,000 bytes, no leftover tail could show.
    ASSERT_FALSE(fresh.empty());
    ASSERT_LT(fresh.size(), 20000U);
    const RunResult run = RunPlix(dir.Path(), {"a.txt", "long.txt", "/Z"}, "y");
    EXPECT_EQ(run.Err, "\nFile exists, overwrite?\n\n\n");
    EXPECT_EQ(dir.Read("long.txt"), fresh);
}

TEST(PlixRun, TargetThatIsTheSourceIsRefused) {
    TempDir dir;
    const std::string text = "keep me\n";
    dir.Write("a.txt", text);
    std::filesystem::create_hard_link(dir.Path() / "a.txt", dir.Path() / "hard.txt");
    std::filesystem::create_symlink("a.txt", dir.Path() / "soft.txt");
    // Five names for one file: as given, with ./ in front, through a hard link, through a symbolic
    // link and with the full path. Comparing the texts would catch only the first.
    for (const std::string& target :
         std::vector<std::string>{"a.txt", "./a.txt", "hard.txt", "soft.txt", dir / "a.txt"}) {
        const RunResult run = RunPlix(dir.Path(), {"a.txt", target, "/Z"}, "y");
        // The question about overwriting is absent although y is ready in the pipe: the refusal
        // comes before it.
        EXPECT_EQ(run.Err, "\n\nSource and target are the same file.\n\n") << target;
        EXPECT_EQ(dir.Read("a.txt"), text) << target;
    }
    // The printer is named by a path too, so printing could write over its own source and needs
    // the same check.
    const RunResult print = RunPlix(dir.Path(), {"a.txt", "/P", "/Z"}, "", {"PLIX_PRINTER=hard.txt"});
    EXPECT_EQ(print.Err, "\n\nSource and target are the same file.\n\n");
    EXPECT_EQ(dir.Read("a.txt"), text);
}

TEST(PlixRun, MissingTargetNameIsSaid) {
    TempDir dir;
    dir.Write("a.txt", "x\n");
    // PLIX_PRINTER is set, but without /P it does not stand in for the missing target.
    const RunResult run = RunPlix(dir.Path(), {"a.txt"}, "", {"PLIX_PRINTER=unused"});
    EXPECT_EQ(run.Err, BannerAndGap() + "\nNo target file given.\n\n");
}

TEST(PlixRun, TargetThatCannotBeWrittenIsSaid) {
    TempDir dir;
    dir.Write("a.txt", "x\n");
    RunResult run = RunPlix(dir.Path(), {"a.txt", "no/such/dir/b.txt", "/Z"});
    EXPECT_EQ(run.Err, "\nCannot create no/such/dir/b.txt: No such file or directory\n\n");
    // /dev/full exists, so the question is asked, and every write to it fails with ENOSPC. The
    // text is short enough to sit in a buffer, so the error may not come before the flush or
    // close.
    run = RunPlix(dir.Path(), {"a.txt", "/dev/full", "/Z"}, "y");
    EXPECT_EQ(run.Err,
              "\nFile exists, overwrite?\n\nCannot write /dev/full: No space left on device\n\n");
    EXPECT_EQ(run.Status, 1);
}

// Read-only means unwritten for root too; a fifo nobody reads is said at once
// instead of hanging the run. Either way the file stays exactly as it was.
TEST(PlixRun, ReadOnlyFilesAndFifosWithoutReadersAreNotWritten) {
    // "No such device or address" is ENXIO, which a non-blocking open for writing gets from a fifo
    // that nobody reads. Modes 0444, 0500 and 0400 all lack the owner's write bit.
    const struct {
        const char* name;
        bool fifo;
        mode_t mode;
        std::vector<std::string> args;
        // When this is empty, PLIX_PRINTER is not set and the run has a named target; otherwise it
        // is the path to print to.
        std::string printer;
        std::string said;
    } cases[] = {
        {"ro.txt",
         false,
         0444,
         {"a.txt", "ro.txt", "/Z"},
         "",
         "Cannot create ro.txt: Permission denied"},
        {"ro.txt",
         false,
         0500,
         {"a.txt", "ro.txt", "/Z"},
         "",
         "Cannot create ro.txt: Permission denied"},
        {"ro.txt",
         false,
         0400,
         {"a.txt", "x", "/P", "/Z"},
         "ro.txt",
         "Printer not ready: ro.txt: Permission denied"},
        {"pipe",
         true,
         0600,
         {"a.txt", "pipe", "/Z"},
         "",
         "Cannot create pipe: No such device or address"},
        {"pipe",
         true,
         0600,
         {"a.txt", "/P", "/Z"},
         "pipe",
         "Printer not ready: pipe: No such device or address"},
        {"pipe", true, 0400, {"a.txt", "pipe", "/Z"}, "", "Cannot create pipe: Permission denied"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.Write("a.txt", "new\n");
        if (c.fifo) {
            ASSERT_EQ(mkfifo((dir / c.name).c_str(), c.mode), 0);
        } else {
            dir.Write(c.name, "old");
        }
        // Set once more after creation: the umask can take bits from the mode given to mkfifo, and
        // a regular file has to be filled before it becomes read-only.
        ASSERT_EQ(chmod((dir / c.name).c_str(), c.mode), 0);
        // Size and contents alone would miss a file that was emptied and written back; the change
        // time down to the nanosecond shows any write.
        struct stat before {};
        ASSERT_EQ(stat((dir / c.name).c_str(), &before), 0);
        const std::vector<std::string> env = c.printer.empty()
                                                 ? std::vector<std::string>{}
                                                 : std::vector<std::string>{"PLIX_PRINTER=" + c.printer};
        const RunResult run = RunPlix(dir.Path(), c.args, "y", env);
        // Printing does not ask about an existing file, so the question is expected only for a
        // named target.
        const std::string asked = c.printer.empty() ? "File exists, overwrite?\n\n" : "";
        const std::string where = testing::PrintToString(c.args) + " " + c.printer;
        EXPECT_EQ(run.Err, "\n" + asked + c.said + "\n\n") << where;
        EXPECT_EQ(run.Status, 1) << where;
        struct stat after {};
        ASSERT_EQ(stat((dir / c.name).c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode) << where;
        EXPECT_EQ(after.st_size, before.st_size) << where;
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec) << where;
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << where;
        // A fifo is not read back, as opening it for reading would wait for a writer.
        if (!c.fifo) {
            EXPECT_EQ(dir.Read(c.name), "old") << where;
        }
        // With /P the name x in the target's place is not used, so no such file may appear.
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "x")) << where;
    }
}

// On Linux /Z names a file in the root directory; written where the target
// belongs it is still the switch, and nothing is written anywhere.
TEST(PlixRun, SwitchInTheTargetPlaceIsNoTargetName) {
    const struct {
        std::vector<std::string> args;
        std::string out;
        // The path in the root directory that would come into being if the switch were taken for a
        // file name.
        std::string rootFile;
    } cases[] = {
        {{"a.txt", "/Z"}, "\n\nNo target file given.\n\n", "/Z"},
        {{"a.txt", "/z", "/N"}, "\n\nNo target file given.\n\n", "/z"},
        {{"a.txt", "/d/N", "/Z"}, "\n\nNo target file given.\n\n", "/d"},
        {{"a.txt", "/Z", "b.txt"}, "\n\nNo target file given.\n\n", "/Z"},
        {{"/Z", "a.txt", "b.txt"}, "\n" + NotFound, "/Z"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.Write("a.txt", "x\n");
        // The root directory belongs to the machine that runs the test, so the state before the
        // run is what counts, and only a file that was not there before is removed.
        const bool wasThere = std::filesystem::exists(c.rootFile);
        const RunResult run = RunPlix(dir.Path(), c.args, "y");
        EXPECT_EQ(run.Err, c.out) << testing::PrintToString(c.args);
        EXPECT_EQ(std::filesystem::exists(c.rootFile), wasThere) << testing::PrintToString(c.args);
        if (!wasThere) {
            // With an error code remove does not throw when the removal fails.
            std::error_code ignored;
            std::filesystem::remove(c.rootFile, ignored);
        }
        // A default-made iterator marks the end, so this counts the entries: only a.txt may be
        // there, and no b.txt.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
            << testing::PrintToString(c.args);
    }
    // /P keeps printing when it stands where the target would, and a real path stays a target.
    TempDir dir;
    dir.Write("a.txt", "x\n");
    RunResult run = RunPlix(dir.Path(), {"a.txt", "/p", "/Z"}, "", {"PLIX_PRINTER=" + (dir / "lpt")});
    EXPECT_EQ(run.Err, "\n\n");
    // /P sends the text without formatting: no line with a blank at the top and no margin, only CR
    // LF line ends and a form feed after the text.
    EXPECT_EQ(dir.Read("lpt"), "x\r\n\f\r\n");
    // This path begins with a slash as a switch does, but is still taken as the target.
    run = RunPlix(dir.Path(), {"a.txt", dir / "out.txt", "/Z"});
    EXPECT_EQ(run.Err, "\n\n");
    EXPECT_EQ(dir.Read("out.txt").substr(0, 13), " \r\n       x\r\n");
}

// The Esc is in the pipe before plix starts, so the first look finds it.
TEST(PlixRun, PipedEscBeforeTheFirstLineLeavesAnEmptyTarget) {
    TempDir dir;
    dir.Write("a.txt", NumberedLines(10));
    // b.txt does not exist, so no question takes the Esc and it is left for the formatting to
    // find.
    const RunResult run = RunPlix(dir.Path(), {"a.txt", "b.txt", "/Z"}, "\x1b");
    EXPECT_EQ(run.Err, "\nAborting at users request. . .\n\n");
    EXPECT_EQ(dir.Read("b.txt"), "");
}

// A script or a Makefile tells from the status alone whether the target is
// whole: 0 written whole or refused by the user, 1 any failure, 130 stopped.
TEST(PlixRun, ExitStatusTellsHowTheRunEnded) {
    // The same Esc gives 0 at the overwrite question, where it is a refusal, and 130 with new.txt,
    // where it stops the formatting. An input that ends at the question leaves old.txt alone as n
    // does, but counts as a failure with 1.
    const struct {
        std::vector<std::string> args;
        std::string answers;
        int status;
    } cases[] = {
        {{}, "", 0},
        {{"a.txt", "new.txt", "/Z"}, "", 0},
        {{"a.txt", "old.txt", "/Z"}, "y", 0},
        {{"a.txt", "old.txt", "/Z"}, "n", 0},
        {{"a.txt", "old.txt", "/Z"}, "\x1b", 0},
        {{"a.txt", "old.txt", "/Z"}, "", 1},
        {{"missing.txt", "new.txt", "/Z"}, "", 1},
        {{"a.txt", "folder", "/Z"}, "y", 1},
        {{"a.txt", "ro.txt", "/Z"}, "y", 1},
        {{"a.txt", "/dev/full", "/Z"}, "y", 1},
        {{"a.txt", "/Z"}, "", 1},
        {{"a.txt", "a.txt", "/Z"}, "y", 1},
        {{"a.txt", "new.txt", "/Z"}, "\x1b", 130},
        {{"a.txt", "/P", "/Z"}, "", 0},
        {{"missing.txt", "/P", "/Z"}, "", 1},
    };
    for (const auto& c : cases) {
        TempDir dir;
        // Every case gets the same files, so the status depends on the arguments and answers
        // alone.
        dir.Write("a.txt", NumberedLines(10));
        dir.Write("old.txt", "old");
        dir.Write("ro.txt", "old");
        ASSERT_EQ(chmod((dir / "ro.txt").c_str(), 0444), 0);
        std::filesystem::create_directory(dir.Path() / "folder");
        const RunResult run = RunPlix(dir.Path(), c.args, c.answers, {"PLIX_PRINTER=" + (dir / "lpt")});
        EXPECT_EQ(run.Status, c.status) << testing::PrintToString(c.args) << " "
                                        << testing::PrintToString(c.answers) << ": " << run.Err;
    }
}

// Into a pipe only the help screen goes: prompts and messages go to standard
// error, so that what reads the pipe never takes them for output.
TEST(PlixRun, MessagesStayOutOfAPipedStandardOutput) {
    // In the second case both answers come through one pipe: the margin prompt takes 5 and its
    // newline, and the n behind it must still reach the overwrite question.
    const struct {
        std::vector<std::string> args;
        std::string answers;
        std::string said;
    } cases[] = {
        {{"a.txt", "old.txt"}, "y", BannerAndGap() + "File exists, overwrite?\n\n\n"},
        {{"a.txt", "old.txt", "/R", "/Z"},
         "5\nn",
         "\nEnter right margin: \nFile exists, overwrite?\n\n\n"},
        {{"missing.txt", "new.txt", "/Z"}, "", "\n" + NotFound},
        {{"a.txt", "new.txt", "/Z"}, "\x1b", "\nAborting at users request. . .\n\n"},
        {{"a.txt", "/P", "/Z"}, "", "\n\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.Write("a.txt", NumberedLines(10));
        dir.Write("old.txt", "old");
        const RunResult run = RunPlix(dir.Path(), c.args, c.answers, {"PLIX_PRINTER=" + (dir / "lpt")});
        // Checked for runs that succeed, are refused, fail or are stopped, with and without the
        // banner.
        EXPECT_EQ(run.Out, "") << testing::PrintToString(c.args);
        EXPECT_EQ(run.Err, c.said) << testing::PrintToString(c.args);
    }
    TempDir dir;
    const RunResult help = RunPlix(dir.Path(), {"/H"});
    EXPECT_EQ(help.Out, BannerAndGap() + Help);
    EXPECT_EQ(help.Err, "");
}

}  // namespace
}  // namespace plix_test
