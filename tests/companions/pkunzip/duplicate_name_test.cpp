// An archive that holds one name more than once: the last entry wins, as
// with unzip -o and tar, and a notice says so; a file of the user's that
// was there before the run is still asked about or kept.

#include <gtest/gtest.h>

#include "pkunzip_harness.h"

namespace pkunzip_test {
namespace {

constexpr char Replaced[] = "PKUNZIP: q/a: replaces the entry of the same name before it\n";

// Python's zipfile writes a name twice when told to, with a warning.
const std::string DuplicateZip =
    "python3 -W ignore -c '\n"
    "import zipfile\n"
    "with zipfile.ZipFile(\"dup.zip\", \"w\") as z:\n"
    "    z.writestr(\"q/a\", \"first\"); z.writestr(\"b\", \"b\"); z.writestr(\"q/a\", \"second\")\n"
    "'";

// tar -r appends a later version of a file to the archive.
const std::string DuplicateTar =
    "mkdir -p src/q && cd src && echo b > b && echo first > q/a && tar cf ../dup.tar q/a b && "
    "echo second > q/a && tar rf ../dup.tar q/a";

TEST(PkunzipDuplicateName, TheLastEntryWinsAsUnzipOAndTarHaveIt) {
    struct Case {
        std::string Archive, Make, Theirs;
        std::vector<std::string> Options;
    };
    const Case cases[] = {
        {"dup.zip", DuplicateZip, "unzip -qo dup.zip -d theirs", {}},
        {"dup.zip", DuplicateZip, "unzip -qo dup.zip -d theirs", {"-n"}},
        {"dup.tar", DuplicateTar, "mkdir theirs && tar xf dup.tar -C theirs", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Archive + " " + testing::PrintToString(c.Options));
        TempDir dir;
        Shell(dir.Root(), c.Make + " && cd " + dir.Root() + " && " + c.Theirs);
        std::vector<std::string> args = c.Options;
        args.insert(args.end(), {c.Archive, "ours"});
        RunResult run = Pkunzip(args, In(dir.Root()));
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Err, Replaced);
        EXPECT_EQ(dir.Listing("ours"), dir.Listing("theirs"));
        EXPECT_EQ(dir.Read("ours/q/a"), dir.Read("theirs/q/a"));
        EXPECT_NE(dir.Read("ours/q/a").find("second"), std::string::npos);
        EXPECT_EQ(Lines(run.Out).size(), 4u) << run.Out;
    }
}

TEST(PkunzipDuplicateName, ADirectoryListedTwiceGetsTheLastModeAndTimeAsFromTar) {
    TempDir dir;
    Shell(dir.Root(),
          "mkdir -p src/q && chmod 700 src/q && touch -d '2001-01-01 UTC' src/q && "
          "tar -C src --no-recursion -cf twice.tar q && "
          "chmod 750 src/q && touch -d '2002-02-02 UTC' src/q && tar -C src --no-recursion -rf "
          "twice.tar q && "
          "mkdir theirs && umask 022 && tar xf twice.tar -C theirs");
    RunResult run = RunProgram(
        {"/bin/sh", "-c", "umask 022 && exec \"$0\" twice.tar ours", PKUNZIP_PATH}, In(dir.Root()));
    EXPECT_EQ(run.Status, 0) << run.Err;
    struct stat ours = dir.Info("ours/q");
    EXPECT_EQ(ours.st_mode, S_IFDIR | 0750u);
    EXPECT_EQ(ours.st_mtime, 1012608000);
    EXPECT_EQ(ours.st_mode, dir.Info("theirs/q").st_mode);
    EXPECT_EQ(ours.st_mtime, dir.Info("theirs/q").st_mtime);
}

// Nobody is asked about an entry's own predecessor.
TEST(PkunzipDuplicateName, NoQuestionAtATerminal) {
    TempDir dir;
    Shell(dir.Root(), DuplicateZip);
    RunResult run = PkunzipAtTerminal({"dup.zip", "out"}, dir.Root(), "n\n");
    EXPECT_EQ(run.Status, 0) << run.Out;
    EXPECT_EQ(run.Out.find("Replace it?"), std::string::npos) << run.Out;
    EXPECT_EQ(dir.Read("out/q/a"), "second");
}

TEST(PkunzipDuplicateName, AFileThatWasThereBeforeIsStillKept) {
    TempDir dir;
    Shell(dir.Root(), DuplicateZip);
    dir.Write("out/q/a", "mine");
    RunResult run = Pkunzip({"dup.zip", "out"}, In(dir.Root()));
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(dir.Read("out/q/a"), "mine");
    EXPECT_EQ(run.Err,
              "PKUNZIP: q/a: exists, skipped (-o replaces it)\n"
              "PKUNZIP: q/a: exists, skipped (-o replaces it)\n");
    run = Pkunzip({"-o", "dup.zip", "out"}, In(dir.Root()));
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(dir.Read("out/q/a"), "second");
}

}  // namespace
}  // namespace pkunzip_test
