/*
 * Plays scripted keys through the whole command loop: files are tagged, a copy or move is started,
 * a target is typed and questions are answered. Each test then compares the files on the drive
 * with the messages that appeared in the status line. A failure ends the run of files, while a
 * declined overwrite only skips one, and the count at the end covers just the files really copied.
 * The target typed last stays in the session and is offered at the next prompt.
 */
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "fileops_fixture.h"
#include "platform/key_codes.h"

namespace {
// Asked after a run, when the directory has been read again and its new entries should carry no
// tags.
bool AnyTagged(const Trov& app) {
    for (const FileEntry& e : app.List.FileList)
        if (IsTagged(e)) return true;
    return false;
}
}  // namespace

TEST(CopyCommand, CopiesTheTaggedFilesAndCountsThem) {
    Drive c;
    c.Write("a.txt", "1");
    c.Write("b.txt", "2");
    c.Write("c.txt", "3");
    c.MakeDir("out");
    // A blank tags the file under the cursor and moves on to the next, so the single Down skips
    // b.txt and the second blank tags c.txt.
    Session s(c, Keys({" ", Key::Down, " ", "c", "out", Key::Enter}));
    s.Run();
    EXPECT_EQ(c.Read("out/a.txt"), "1");
    EXPECT_FALSE(c.Exists("out/b.txt"));
    EXPECT_EQ(c.Read("out/c.txt"), "3");
    EXPECT_TRUE(s.StatusShown("copying: a.txt to out\\a.txt"));
    EXPECT_TRUE(s.StatusShown("copying: c.txt to out\\c.txt"));
    EXPECT_TRUE(s.StatusShown(" 2 file(s) copied"));
    EXPECT_EQ(c.Read("a.txt"), "1") << "a copy keeps its source";
    EXPECT_FALSE(AnyTagged(s.App));
    EXPECT_EQ(s.App.Copy.LastTarget, "out");
    EXPECT_EQ(s.App.Loop.CommandKey, Key::Esc);
}

TEST(CopyCommand, TargetWithOrWithoutBackslashNamesTheSameDirectory) {
    const char* targets[] = {"c:\\temp",    "c:\\temp\\", "C:\\TEMP", "\\temp",       "temp",
                             "c:\\temp\\.", "c:/temp/",   "c:/temp",  "sub\\..\\temp"};
    for (const char* target : targets) {
        Drive c;
        c.Write("a.txt", "1");
        c.MakeDir("temp");
        // Needed only by the last target, which goes through sub and back out.
        c.MakeDir("sub");
        Session s(c, Keys({" ", "c", target, Key::Enter}));
        s.Run();
        EXPECT_EQ(c.Read("temp/a.txt"), "1") << target;
        EXPECT_TRUE(s.StatusShown(" 1 file(s) copied")) << target;
        // Compared with the typed text itself: "c:\temp\" keeps its own backslash and "temp" gains
        // none.
        EXPECT_EQ(s.App.Copy.LastTarget, target) << "remembered as typed, without the backslash";
    }
}

TEST(CopyCommand, DriveLetterAloneMeansThatDrivesCurrentDirectory) {
    Drive c("C"), a("A");
    c.Write("a.txt", "1");
    Session s({&c, &a}, Keys({" ", "c", "a:", Key::Enter}));
    s.Run();
    EXPECT_EQ(a.Read("a.txt"), "1");
    // No backslash is put after the colon, as "a:\a.txt" would mean the root and not the drive's
    // current directory.
    EXPECT_TRUE(s.StatusShown("copying: a.txt to a:a.txt"));
    EXPECT_TRUE(s.StatusShown(" 1 file(s) copied"));
}

TEST(CopyCommand, TargetThatIsNoDirectoryFailsOnTheFirstFile) {
    struct Case {
        const char* Target;
        int Error;
    };
    // Error 76 stands for a target on an existing drive that is a file or is missing, 77 for a
    // drive the session does not have.
    const Case cases[] = {
        {"c:\\readme.txt", 76},      {"readme.txt\\", 76}, {"missing", 76},
        {"c:\\missing\\deeper", 76}, {"q:\\", 77},         {"q:", 77},
    };
    for (const Case& k : cases) {
        Drive c;
        c.Write("a.txt", "1");
        c.Write("b.txt", "2");
        c.Write("readme.txt", "r");
        // The "a" tags every file, so b.txt would come next if the first failure did not end the
        // run.
        Session s(c, Keys({"a", "c", k.Target, Key::Enter}));
        s.Run();
        EXPECT_TRUE(s.StatusShown(ErrorText(k.Error))) << k.Target;
        EXPECT_TRUE(s.StatusShown(" 0 file(s) copied")) << k.Target;
        EXPECT_FALSE(s.StatusShown("copying: b.txt to " + std::string(k.Target) + "\\b.txt"));
        EXPECT_EQ(c.Read("readme.txt"), "r");
        // A missing target directory is not created on the way.
        EXPECT_FALSE(c.Exists("missing"));
    }
}

TEST(CopyCommand, ReadOnlyTargetIsRefusedAndTheRunStops) {
    Drive c;
    c.Write("a.txt", "new");
    c.Write("b.txt", "2");
    c.Write("out/a.txt", "old");
    c.SetMode("out/a.txt", 0444);
    // The question comes before the refusal: the yes is taken first, and only then does the
    // read-only file give the error.
    Session s(c, Keys({"a", "c", "out", Key::Enter, "y"}));
    s.Run();
    EXPECT_TRUE(s.StatusShown("out\\a.txt exists, overwrite?"));
    EXPECT_TRUE(s.StatusShown(ErrorText(75)));
    EXPECT_TRUE(s.StatusShown(" 0 file(s) copied"));
    EXPECT_EQ(c.Read("out/a.txt"), "old");
    EXPECT_FALSE(c.Exists("out/b.txt")) << "files after the failure are untouched";
}

// The same error as for a read-only target, but without a question before it.
TEST(CopyCommand, DirectoryOfTheTargetNameIsRefused) {
    Drive c;
    c.Write("a.txt", "1");
    c.MakeDir("out/a.txt");
    Session s(c, Keys({" ", "c", "out", Key::Enter}));
    s.Run();
    EXPECT_FALSE(s.StatusShown("out\\a.txt exists, overwrite?")) << "directories do not count";
    EXPECT_TRUE(s.StatusShown(ErrorText(75)));
}

TEST(CopyCommand, SourceThatLeadsNowhereIsNotFound) {
    Drive c;
    // The link's target is never made. The link is still listed as a file and can be tagged; the
    // failure comes only when it is copied.
    ASSERT_EQ(::symlink(c.Path("gone").c_str(), c.Path("link").c_str()), 0);
    c.MakeDir("out");
    Session s(c, Keys({" ", "c", "out", Key::Enter}));
    s.Run();
    EXPECT_TRUE(s.StatusShown(ErrorText(53)));
    EXPECT_FALSE(c.Exists("out/link"));
}

// A fifo would wait for a writer and a device has no end: neither is copied,
// and the fifo is not even opened.
TEST(CopyCommand, FifoOrDeviceIsRefusedWithoutWaiting) {
    // The entry copied, what it is a link to (none: the fifo itself), the fifo.
    struct Case {
        const char* name;
        const char* linkTo;
        const char* fifo;
    };
    const Case cases[] = {
        {"pipe", nullptr, "pipe"},
        {"null", "/dev/null", nullptr},
        {"pipelink", "fifos/p", "fifos/p"},
    };
    // The directories out and fifos are not listed, so the entry under test is the only one and
    // the blank tags it.
    for (const Case& k : cases) {
        Drive c;
        c.MakeDir("out");
        c.MakeDir("fifos");
        std::string fifo = k.fifo ? c.Path(k.fifo) : "";
        if (k.fifo) {
            ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        }
        if (k.linkTo) {
            // An absolute target such as /dev/null is used as it is; any other is taken as a path
            // on the test drive.
            std::string to = k.linkTo[0] == '/' ? k.linkTo : c.Path(k.linkTo);
            ASSERT_EQ(::symlink(to.c_str(), c.Path(k.name).c_str()), 0);
        }
        Session s(c, Keys({" ", "c", "out", Key::Enter}));
        s.Run();
        EXPECT_TRUE(s.StatusShown(ErrorText(75))) << k.name;
        EXPECT_TRUE(s.StatusShown(" 0 file(s) copied")) << k.name;
        EXPECT_TRUE(std::filesystem::is_empty(c.Path("out"))) << k.name;
        // The device case made no fifo, so there is nothing more to look at.
        if (fifo.empty()) continue;
        struct stat info {};
        // Uses lstat to examine the path itself: the fifo must still be a fifo, not replaced by a
        // regular file.
        ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
        EXPECT_TRUE(S_ISFIFO(info.st_mode)) << k.name;
        // No reader is left on the fifo: a writer that will not wait is turned away.
        int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        EXPECT_EQ(writer, -1) << k.name;
        EXPECT_EQ(errno, ENXIO) << k.name;
        if (writer >= 0) ::close(writer);
    }
}

TEST(CopyCommand, OverwriteAnsweredYesReplacesTheFile) {
    // Enter accepts the overwrite just as either case of the letter does.
    for (int yes : {int{'y'}, int{'Y'}, Key::Enter}) {
        Drive c;
        c.Write("a.txt", "new");
        c.Write("out/a.txt", "old");
        Session s(c, Keys({" ", "c", "out", Key::Enter, yes}));
        s.Run();
        EXPECT_TRUE(s.StatusShown("out\\a.txt exists, overwrite?"));
        EXPECT_EQ(c.Read("out/a.txt"), "new");
        EXPECT_TRUE(s.StatusShown(" 1 file(s) copied"));
    }
}

TEST(CopyCommand, DeclinedOverwriteIsNotCountedAndTheRunGoesOn) {
    // Esc at this question declines the one file and does not end the run: c.txt, which comes
    // after b.txt, is still copied, which makes two with a.txt.
    for (int no : {int{'n'}, int{'N'}, Key::Esc}) {
        Drive c;
        c.Write("a.txt", "1");
        c.Write("b.txt", "2");
        c.Write("c.txt", "3");
        c.Write("out/b.txt", "old");
        Session s(c, Keys({"a", "c", "out", Key::Enter, no}));
        s.Run();
        EXPECT_TRUE(s.StatusShown(" 2 file(s) copied"));
        EXPECT_EQ(c.Read("out/b.txt"), "old");
        EXPECT_EQ(c.Read("out/c.txt"), "3");
    }
}

TEST(CopyCommand, KeepsTheTimeOfLastChange) {
    Drive c;
    c.Write("a.txt", "1");
    // A time long past, so that a copy stamped with the present moment could not pass for one that
    // kept it.
    c.Touch("a.txt", "2001-02-03 04:05:06");
    c.MakeDir("out");
    Session s(c, Keys({" ", "c", "out", Key::Enter}));
    s.Run();
    ASSERT_TRUE(c.Exists("out/a.txt"));
    EXPECT_EQ(ChangeTime(c.Path("out/a.txt")), ChangeTime(c.Path("a.txt")));
}

TEST(CopyCommand, CopyDoesNotTakeOverReadOnly) {
    Drive c;
    c.Write("a.txt", "1");
    c.SetMode("a.txt", 0444);
    c.MakeDir("out");
    Session s(c, Keys({" ", "c", "out", Key::Enter}));
    s.Run();
    struct stat info {};
    ASSERT_EQ(::stat(c.Path("out/a.txt").c_str(), &info), 0);
    // The source has mode 0444, so the owner's write bit on the copy cannot have come from it.
    EXPECT_TRUE(info.st_mode & S_IWUSR);
}

TEST(CopyCommand, NextPromptShowsTheLastTarget) {
    Drive c;
    c.Write("a.txt", "1");
    c.MakeDir("out");
    // The second copy takes the offered target with Enter; the move offers it too.
    Session s(c,
              Keys({" ", "c", "out", Key::Enter, " ", "c", Snap, Key::Enter, "n", "m", Snap, Key::Esc}));
    s.Run();
    EXPECT_EQ(s.Shot(0).Row(25).substr(0, 12), "copy to: out");
    EXPECT_EQ(s.Shot(1).Row(25).substr(0, 12), "move to: out");
    EXPECT_TRUE(s.StatusShown("out\\a.txt exists, overwrite?"));
    EXPECT_EQ(s.App.Copy.LastTarget, "out");
    EXPECT_EQ(c.Read("a.txt"), "1") << "the abandoned move left the file";
}

TEST(CopyCommand, EscOrAnEmptyTargetCancelsWithoutACount) {
    // Besides Esc and a bare Enter, a target of one blank counts as empty.
    const std::vector<int> answers[] = {{Key::Esc}, {Key::Enter}, {' ', Key::Enter}};
    for (const auto& answer : answers) {
        Drive c;
        c.Write("a.txt", "1");
        std::vector<int> keys = Keys({" ", "c"});
        keys.insert(keys.end(), answer.begin(), answer.end());
        Session s(c, keys);
        s.Run();
        EXPECT_FALSE(s.StatusShown(" 0 file(s) copied"));
        EXPECT_FALSE(s.StatusShown(" 1 file(s) copied"));
        EXPECT_EQ(s.App.Copy.LastTarget, "");
        EXPECT_FALSE(AnyTagged(s.App)) << "the directory is read again all the same";
    }
}

// Unlike a cancelled prompt, this run reports its count of zero and remembers the target.
TEST(CopyCommand, NothingTaggedCopiesNothing) {
    Drive c;
    c.Write("a.txt", "1");
    c.MakeDir("out");
    Session s(c, Keys({"c", "out", Key::Enter}));
    s.Run();
    EXPECT_TRUE(s.StatusShown(" 0 file(s) copied"));
    EXPECT_FALSE(c.Exists("out/a.txt"));
    EXPECT_EQ(s.App.Copy.LastTarget, "out");
}

TEST(CopyCommand, NamesWithBlanksAndShellCharactersAreJustNames) {
    const char* names[] = {"my file.txt", "a;rm -rf ~",  "$(touch x)",
                           "it's \"q\"",  "back\\slash", "-n",
                           "*",           "a|b&c>d",     "A Long Name With Blanks.markdown",
                           "caf\xc3\xa9"};
    Drive c;
    // Each file holds its own name, so a copy that ended up under another name would show in its
    // contents.
    for (const char* name : names) c.Write(name, name);
    c.MakeDir("out dir");
    Session s(c, Keys({"a", "c", "out dir", Key::Enter}));
    s.Run();
    for (const char* name : names) EXPECT_EQ(c.Read(std::string("out dir/") + name), name) << name;
    EXPECT_TRUE(s.StatusShown(" 10 file(s) copied"));
    // A file named x would appear here or in the target directory if "$(touch x)" had been run by
    // a shell instead of taken as a name.
    EXPECT_FALSE(c.Exists("x"));
    EXPECT_FALSE(c.Exists("out dir/x"));
}

TEST(CopyCommand, AFileIsNeverCopiedOntoItself) {
    // Four ways to write the directory the file is already in.
    const char* targets[] = {"c:\\", ".", "c:", "\\"};
    for (const char* target : targets) {
        for (const char* command : {"c", "m"}) {
            Drive c;
            c.Write("a.txt", "keep");
            // The "y" stands ready to accept an overwrite, so a question wrongly asked would be
            // answered and the file put at risk.
            Session s(c, Keys({" ", command, target, Key::Enter, "y"}));
            s.Run();
            EXPECT_TRUE(s.StatusShown(PadCut("file cannot be copied onto itself", 79)));
            EXPECT_FALSE(s.StatusShown("a.txt exists, overwrite?"));
            EXPECT_EQ(c.Read("a.txt"), "keep") << command << " " << target;
        }
    }
}

// The source and target paths differ here, so comparing names is not enough to see that both lead
// to one file. A move makes it matter most: with the symbolic link, removing the source would
// leave only a link to nothing.
TEST(CopyCommand, TheSameFileThroughALinkIsRefusedToo) {
    for (bool hard : {true, false}) {
        Drive c;
        c.Write("a.txt", "keep");
        c.MakeDir("out");
        if (hard) ASSERT_EQ(::link(c.Path("a.txt").c_str(), c.Path("out/a.txt").c_str()), 0);
        else ASSERT_EQ(::symlink(c.Path("a.txt").c_str(), c.Path("out/a.txt").c_str()), 0);
        Session s(c, Keys({" ", "m", "out", Key::Enter, "y"}));
        s.Run();
        EXPECT_TRUE(s.StatusShown(PadCut("file cannot be copied onto itself", 79)));
        EXPECT_TRUE(s.StatusShown(" 0 file(s) moved"));
        EXPECT_EQ(c.Read("a.txt"), "keep");
    }
}
