// Archives made by Info-ZIP zip and by tar, unpacked by the built PKUNZIP.

#include <gtest/gtest.h>

#include "crafted_archive.h"
#include "pkunzip_harness.h"

namespace pkunzip_test {
namespace {

constexpr std::time_t Noon2020 = 1590062400;  // 2020-05-21 12:00:00 UTC

// A small tree with what archives must carry over: nested directories, an
// empty one, an executable, a link, file times.
void MakeTree(const TempDir& dir) {
    dir.Write("tree/readme.txt", "read me\n");
    dir.Write("tree/docs/guide.txt", std::string(5000, 'g'));
    dir.Write("tree/docs/deep/er/note.md", "# note\n");
    dir.Write("tree/bin/run.sh", "#!/bin/sh\necho hi\n");
    Shell(dir.Root(),
          "chmod 755 tree/bin/run.sh && mkdir tree/empty && ln -s docs/guide.txt tree/guide");
    // Times are set last, since writing a file sets its time to now. Directories and the link are
    // left out, which is enough because ExpectSameTree compares the times of regular files only.
    for (const char* path :
         {"tree/readme.txt", "tree/docs/guide.txt", "tree/docs/deep/er/note.md", "tree/bin/run.sh"})
        dir.SetTime(path, Noon2020);
}

// The extracted tree holds what the source does: names, kinds, contents, modes, times.
void ExpectSameTree(const TempDir& dir, const std::string& source, const std::string& copy) {
    // A differing list ends this helper at once, so the loop below can count on each path being
    // there on both sides. The calling test itself goes on.
    ASSERT_EQ(dir.Listing(copy), dir.Listing(source));
    for (const std::string& path : dir.Listing(source)) {
        struct stat from = dir.Info(source + "/" + path);
        struct stat to = dir.Info(copy + "/" + path);
        EXPECT_EQ(to.st_mode & S_IFMT, from.st_mode & S_IFMT) << path;
        // Permissions and times are held to the source for regular files only; a directory needs
        // just the right kind, and a link the right kind and target.
        if (S_ISREG(from.st_mode)) {
            EXPECT_EQ(dir.Read(copy + "/" + path), dir.Read(source + "/" + path)) << path;
            EXPECT_EQ(to.st_mode & 0777, from.st_mode & 0777) << path;
            EXPECT_EQ(to.st_mtime, from.st_mtime) << path;
        }
        if (S_ISLNK(from.st_mode)) {
            EXPECT_EQ(std::filesystem::read_symlink(dir.Path(copy + "/" + path)),
                      std::filesystem::read_symlink(dir.Path(source + "/" + path)));
        }
    }
}

TEST(PkunzipExtract, ArchivesOfEveryKindComeOutAsTheTreeWent) {
    struct Case {
        std::string Archive;
        std::string Make;  // run in the directory holding tree/
    };
    // The -y makes zip store the link as a link. Without it zip would store the contents of
    // docs/guide.txt under the name tree/guide, and both the tree comparison and the "linking"
    // line would fail.
    const Case cases[] = {
        {"tree.zip", "zip -qry tree.zip tree"},        {"tree.tar", "tar cf tree.tar tree"},
        {"tree.tar.gz", "tar czf tree.tar.gz tree"},   {"tree.tar.xz", "tar cJf tree.tar.xz tree"},
        {"tree.tar.bz2", "tar cjf tree.tar.bz2 tree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Archive);
        TempDir dir;
        MakeTree(dir);
        Shell(dir.Root(), c.Make);
        RunResult run = Pkunzip({c.Archive, "out"}, In(dir.Root()));
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Err, "");
        ExpectSameTree(dir, "tree", "out/tree");
        // The word before the colon is left open, so the line may name the way of unpacking
        // differently from one format to another.
        EXPECT_NE(run.Out.find(": tree/docs/guide.txt\n"), std::string::npos) << run.Out;
        EXPECT_NE(run.Out.find("    linking: tree/guide -> docs/guide.txt\n"), std::string::npos)
            << run.Out;
    }
}

TEST(PkunzipExtract, SevenZipToo) {
    TempDir dir;
    WriteCraftedArchive(dir.Path("a.7z"), Format::SevenZip,
                        {Directory("d"), File("d/x.txt", "seven\n")});
    RunResult run = Pkunzip({"a.7z", "out"}, In(dir.Root()));
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(dir.Read("out/d/x.txt"), "seven\n");
    // File is given no time here, so this is the one the helper fills in.
    EXPECT_EQ(dir.Info("out/d/x.txt").st_mtime, 1000000000);
}

TEST(PkunzipExtract, TheCurrentDirectoryIsTheDefaultTarget) {
    TempDir dir;
    MakeTree(dir);
    // The run starts in an empty directory beside the archive, so whatever appears there came from
    // the run. The shell drops the trailing blank, and the program gets one argument.
    Shell(dir.Root(), "zip -qry tree.zip tree && mkdir here");
    // TROV's own line for an empty target: the archive and a blank.
    RunResult run = RunProgram({"/bin/sh", "-c", std::string(PKUNZIP_PATH) + " ../tree.zip "},
                               In(dir.Path("here")));
    EXPECT_EQ(run.Status, 0) << run.Err;
    ExpectSameTree(dir, "tree", "here/tree");
}

TEST(PkunzipExtract, AMissingTargetIsMadeOnTheWay) {
    TempDir dir;
    WriteCraftedArchive(dir.Path("a.zip"), Format::Zip, {File("x.txt", "x")});
    // None of the three levels exists beforehand.
    RunResult run = Pkunzip({"a.zip", "new/deeper/still"}, In(dir.Root()));
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(dir.Read("new/deeper/still/x.txt"), "x");
}

TEST(PkunzipExtract, JunkedDirectoriesPutEveryFileInTheTarget) {
    TempDir dir;
    MakeTree(dir);
    // Without -y zip follows the link, so "guide" is stored as a regular file with the guide's
    // contents. The base names in the tree all differ, so none collides in "flat", and the empty
    // directory leaves no trace there.
    Shell(dir.Root(), "zip -qr tree.zip tree");
    RunResult run = Pkunzip({"-j", "tree.zip", "flat"}, In(dir.Root()));
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(dir.Listing("flat"),
              (std::vector<std::string>{"guide", "guide.txt", "note.md", "readme.txt", "run.sh"}));
    EXPECT_EQ(dir.Read("flat/note.md"), "# note\n");
    // -d says what is done anyway.
    run = Pkunzip({"/D", "tree.zip", "kept"}, In(dir.Root()));
    // The option is also taken with a slash and in capitals.
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(dir.Read("kept/tree/docs/deep/er/note.md"), "# note\n");
}

// What happens to a file already there, by option, when nobody is at a terminal.
TEST(PkunzipExtract, ExistingFilesAreReplacedOnlyAsTheOptionsSay) {
    struct Case {
        std::vector<std::string> Options;
        std::time_t ExistingTime;
        std::string Expected;
        bool Notice;
    };
    // Without an option the old file stays, even though the archived one is 100 seconds newer, and
    // a notice says so. With -n only a strictly newer entry replaces it: at equal times the old
    // one stays, silently. With -o times do not matter. A skipped file still gives status 0.
    const Case cases[] = {
        {{}, Noon2020 - 100, "old", true},      {{"-o"}, Noon2020 + 100, "new", false},
        {{"/O"}, Noon2020 - 100, "new", false}, {{"-n"}, Noon2020 - 100, "new", false},
        {{"-n"}, Noon2020 + 100, "old", false}, {{"-n"}, Noon2020, "old", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Options) + " " +
                     std::to_string(c.ExistingTime - Noon2020));
        TempDir dir;
        WriteCraftedArchive(
            dir.Path("a.zip"), Format::Zip,
            {File("f.txt", "new", 0644, Noon2020), File("fresh.txt", "fresh", 0644, Noon2020)});
        dir.Write("out/f.txt", "old");
        dir.SetTime("out/f.txt", c.ExistingTime);
        std::vector<std::string> args = c.Options;
        args.insert(args.end(), {"a.zip", "out"});
        RunResult run = Pkunzip(args, In(dir.Root()));
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(dir.Read("out/f.txt"), c.Expected);
        EXPECT_EQ(dir.Read("out/fresh.txt"), "fresh");
        // Compared as two truth values, so a notice that should not be there fails as well as a
        // missing one.
        EXPECT_EQ(run.Err.find("PKUNZIP: f.txt: exists, skipped") != std::string::npos, c.Notice)
            << run.Err;
        // The exact listing also shows that no temporary file stays behind.
        EXPECT_EQ(dir.Listing("out"), (std::vector<std::string>{"f.txt", "fresh.txt"}));
    }
}

TEST(PkunzipExtract, ADirectoryInTheWayOfAFileIsAFailure) {
    TempDir dir;
    WriteCraftedArchive(dir.Path("a.zip"), Format::Zip, {File("f", "x"), File("g", "y")});
    // The file inside keeps the directory from being empty, so it can be neither replaced by a
    // rename nor removed by a plain rmdir. Even -o must leave it, and the later entry g must still
    // come out.
    dir.Write("out/f/inside", "mine");
    RunResult run = Pkunzip({"-o", "a.zip", "out"}, In(dir.Root()));
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("PKUNZIP: f: "), std::string::npos) << run.Err;
    EXPECT_EQ(dir.Read("out/f/inside"), "mine");
    EXPECT_EQ(dir.Read("out/g"), "y");
}

TEST(PkunzipExtract, NamesPickEntriesExactlyThenIgnoringCase) {
    struct Case {
        std::vector<std::string> Names;
        std::vector<std::string> Extracted;
        int Status;
    };
    // Ignoring case is only a fallback: "a.txt" has an exact match and picks one file, while
    // "a.Txt" has none and picks both. Naming a directory takes all below it. A missing name makes
    // the status 1 but does not stop the others.
    const Case cases[] = {
        {{"Docs/Read.me"}, {"Docs", "Docs/Read.me"}, 0},
        {{"docs/read.me"}, {"Docs", "Docs/Read.me"}, 0},
        {{"a.txt"}, {"a.txt"}, 0},
        {{"A.TXT"}, {"A.TXT"}, 0},
        {{"a.Txt"}, {"A.TXT", "a.txt"}, 0},
        {{"./Docs/"}, {"Docs", "Docs/Read.me", "Docs/sub", "Docs/sub/x"}, 0},
        {{"a.txt", "missing"}, {"a.txt"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Names));
        TempDir dir;
        // No directory has an entry of its own here, so "Docs" and "Docs/sub" in the listings are
        // made on the way to their files.
        WriteCraftedArchive(dir.Path("a.zip"), Format::Zip,
                            {File("A.TXT", "upper"), File("a.txt", "lower"), File("Docs/Read.me", "r"),
                             File("Docs/sub/x", "x")});
        std::vector<std::string> args = {"a.zip", "out"};
        args.insert(args.end(), c.Names.begin(), c.Names.end());
        RunResult run = Pkunzip(args, In(dir.Root()));
        EXPECT_EQ(run.Status, c.Status) << run.Err;
        EXPECT_EQ(dir.Listing("out"), c.Extracted);
        if (c.Status != 0) {
            EXPECT_NE(run.Err.find("PKUNZIP: missing: not in the archive"), std::string::npos)
                << run.Err;
        }
    }
}

TEST(PkunzipExtract, TheArchiveIsFoundIgnoringCaseWithoutItsExtensionOrAsTrovShowsIt) {
    struct Case {
        std::string Typed;
        std::string Found;
    };
    // In the last row "~" stands for the part of a long name that is left out, and case is ignored
    // there too.
    const Case cases[] = {
        {"README.ZIP", "README.ZIP"},
        {"readme.zip", "README.ZIP"},
        {"readme", "README.ZIP"},
        {"Readme.Zip", "README.ZIP"},
        {"Archive With A Long Name.zip", "Archive With A Long Name.zip"},
        {"archive~.zip", "Archive With A Long Name.zip"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteCraftedArchive(dir.Path(c.Found), Format::Zip, {File("x.txt", "x")});
        RunResult run = Pkunzip({c.Typed, "out"}, In(dir.Root()));
        EXPECT_EQ(run.Status, 0) << c.Typed << ": " << run.Err;
        // The heading must give the name as it is on disk, not as typed. If nothing was printed,
        // at(0) throws and the test fails.
        EXPECT_EQ(Lines(run.Out).at(0), "Archive:  " + c.Found);
        EXPECT_EQ(dir.Read("out/x.txt"), "x") << c.Typed;
    }
}

TEST(PkunzipExtract, ADriveLetterNamesATrovDrive) {
    TempDir dir;
    Shell(dir.Root(), "mkdir -p drive/Archives drive/OUT");
    WriteCraftedArchive(dir.Path("drive/Archives/A.ZIP"), Format::Zip, {File("x.txt", "x")});
    RunOptions options = In(dir.Root());
    // D stands for the "drive" directory. Letter, folder, archive and target are all typed in
    // another case than they exist in, except the target's letter, and "out" has to land in the
    // existing OUT.
    options.Environment = {"TROV_DRIVES=D=" + dir.Path("drive")};
    RunResult run = Pkunzip({"d:/archives/a.zip", "D:/out"}, options);
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(dir.Read("drive/OUT/x.txt"), "x");
}

TEST(PkunzipExtract, BadLinesAndMissingArchivesFail) {
    TempDir dir;
    dir.Write("notes.txt", "no archive at all\n");
    struct Case {
        std::vector<std::string> Args;
        int Status;
        std::string Err;
    };
    // Status 2 is for a command line that cannot be used, 1 for an archive that cannot be found or
    // read. Err is only the beginning of the message, so rows ending in ": " leave the reason
    // open.
    const Case cases[] = {
        {{"-x", "a.zip"}, 2, "PKUNZIP: unknown option 'x'; usage: PKUNZIP "},
        {{}, 2, "usage: PKUNZIP "},
        {{"nothing.zip"}, 1, "PKUNZIP: nothing.zip: no such archive\n"},
        {{"notes.txt", "out"}, 1, "PKUNZIP: notes.txt: "},
        {{"-v", "notes.txt"}, 1, "PKUNZIP: notes.txt: "},
        {{"-t", "notes.txt"}, 1, "PKUNZIP: notes.txt: "},
    };
    // The rows share one directory, since none of them should create anything in it.
    for (const Case& c : cases) {
        RunResult run = Pkunzip(c.Args, In(dir.Root()));
        std::string shown = testing::PrintToString(c.Args);
        EXPECT_EQ(run.Status, c.Status) << shown;
        EXPECT_EQ(run.Err.rfind(c.Err, 0), 0u) << shown << ": " << run.Err;
        EXPECT_EQ(Lines(run.Err).size(), 1u) << shown << ": " << run.Err;
    }
    EXPECT_FALSE(dir.Has("out/notes.txt"));
}

}  // namespace
}  // namespace pkunzip_test
