// Zip archives of many files, unpacked by several threads at once: the tree,
// the words and the questions come out as from one entry after another.

#include <gtest/gtest.h>

#include <random>

#include "crafted_archive.h"
#include "pkunzip_harness.h"

namespace pkunzip_test {
namespace {

// Runs PKUNZIP under a umask of 022, the one Info-ZIP unzip is run under too.
RunResult PkunzipMasked(const std::string& dir, const std::string& args) {
    return RunProgram({"/bin/sh", "-c", "umask 022 && exec \"$0\" " + args, PKUNZIP_PATH}, In(dir));
}

std::string Text(std::mt19937& random, std::size_t size) {
    static const char* const words[] = {"int ", "for ", "while ",   "return ",
                                        "the ", "of ",  "archive ", "\n"};
    std::string text;
    while (text.size() < size) text += words[random() % 8];
    text.resize(size);
    return text;
}

std::string Bytes(std::mt19937& random, std::size_t size) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// Three hundred files in nested directories: empty ones, text that deflates
// into more than one block, bytes that zip stores, modes and times of their
// own; an empty directory, a directory of its own mode, and links.
void MakeManyFiles(const TempDir& dir) {
    std::mt19937 random(11);
    const std::size_t sizes[] = {0, 1, 300, 5000, 70000, 2000};
    for (int i = 0; i < 300; ++i) {
        std::string name = "tree/d" + std::to_string(i % 7) + "/e" + std::to_string(i % 3) + "/f" +
                           std::to_string(i);
        std::size_t size = (i % 30 == 5 ? 600000 : sizes[i % 6]) + static_cast<std::size_t>(i);
        if (i % 4 == 0) dir.Write(name + ".bin", Bytes(random, size / 4));
        else dir.Write(name + ".txt", Text(random, size));
    }
    Shell(dir.Root(),
          "mkdir tree/empty && chmod -R u=rwX,go=rX tree && chmod 700 tree/d3 && "
          "chmod 755 tree/d1/e1/f1.txt && chmod 600 tree/d2/e2/f2.txt && "
          "ln -s d0/e0/f0.bin tree/link && ln -s e1 tree/d1/here");
    Shell(dir.Root(),
          "find tree -exec touch -h -d '2017-07-14 02:40:00' {} + && "
          "find tree -name 'f1*' -exec touch -d '2015-06-01 10:00:00' {} + && touch -d 2016-01-01 "
          "tree/d3");
}

// Both trees hold the same: names, kinds, contents, links, and the modes and
// times of files and directories alike.
void ExpectSameTrees(const TempDir& dir, const std::string& ours, const std::string& theirs) {
    ASSERT_EQ(dir.Listing(ours), dir.Listing(theirs));
    for (const std::string& path : dir.Listing(theirs)) {
        struct stat want = dir.Info(theirs + "/" + path);
        struct stat got = dir.Info(ours + "/" + path);
        EXPECT_EQ(got.st_mode, want.st_mode) << path;
        if (S_ISLNK(want.st_mode)) {
            EXPECT_EQ(std::filesystem::read_symlink(dir.Path(ours + "/" + path)),
                      std::filesystem::read_symlink(dir.Path(theirs + "/" + path)));
            continue;
        }
        EXPECT_EQ(got.st_mtime, want.st_mtime) << path;
        if (S_ISREG(want.st_mode)) {
            EXPECT_EQ(dir.Read(ours + "/" + path), dir.Read(theirs + "/" + path)) << path;
        }
    }
}

// The names the progress lines give, in their order.
std::vector<std::string> ProgressNames(const std::string& out) {
    std::vector<std::string> names;
    for (const std::string& line : Lines(out)) {
        std::size_t colon = line.find(": ");
        if (colon == std::string::npos || line.rfind("Archive:", 0) == 0) continue;
        std::string name = line.substr(colon + 2);
        names.push_back(name.substr(0, name.find(" -> ")));
    }
    return names;
}

TEST(PkunzipParallel, ManyFilesComeOutAsInfoZipUnzipsThem) {
    TempDir dir;
    MakeManyFiles(dir);
    Shell(dir.Root(),
          "zip -qry a.zip tree && umask 022 && unzip -q a.zip -d theirs && zipinfo -1 a.zip > names");
    RunResult run = PkunzipMasked(dir.Root(), "a.zip ours");
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    ExpectSameTrees(dir, "ours", "theirs");
    // In the archive's order, whichever thread put each one in.
    EXPECT_EQ(ProgressNames(run.Out), Lines(dir.Read("names")));
}

TEST(PkunzipParallel, ADamagedEntryIsLeftOutAndTheRestComeOut) {
    TempDir dir;
    MakeManyFiles(dir);
    // The damaged file is not unpacked by unzip either; its directory gets its time back.
    Shell(dir.Root(),
          "zip -qry a.zip tree && umask 022 && unzip -q a.zip -d theirs && "
          "rm theirs/tree/d3/e1/f10.txt && touch -r tree/d3/e1 theirs/tree/d3/e1");
    std::string zip = dir.Read("a.zip");
    std::size_t at = zip.find("tree/d3/e1/f10.txt");  // the local header's name, 70 kB of text behind it
    ASSERT_NE(at, std::string::npos);
    zip[at + 2000] ^= 0x55;
    dir.Write("bad.zip", zip);
    RunResult run = PkunzipMasked(dir.Root(), "bad.zip ours");
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err.rfind("PKUNZIP: tree/d3/e1/f10.txt: ZIP ", 0), 0u) << run.Err;
    EXPECT_EQ(Lines(run.Err).size(), 1u) << run.Err;
    ExpectSameTrees(dir, "ours", "theirs");
}

// Entries that meet, mixed with many that do not: what one after another
// would make of them.
TEST(PkunzipParallel, EntriesThatMeetAreTakenInTurn) {
    struct Case {
        std::string Name;
        std::vector<CraftedEntry> Entries;
        std::string Path, Content;  // what is there at the end
        int Status;
        std::string Err;
        unsigned Mode = 0755;  // of q, at the end
    };
    CraftedEntry privateDirectory = Directory("q");
    privateDirectory.Mode = 0700;
    const Case cases[] = {
        {"the same name twice",
         {File("q/a", "first"), File("q/a", "second")},
         "q/a",
         "second",
         0,
         "PKUNZIP: q/a: replaces the entry of the same name before it\n"},
        {"a file, then one below it",
         {File("q/a", "file"), File("q/a/b", "below")},
         "q/a",
         "file",
         1,
         "PKUNZIP: q/a/b: "},
        {"a file below, then a file",
         {File("q/a/b", "below"), File("q/a", "file")},
         "q/a/b",
         "below",
         1,
         "PKUNZIP: q/a: not extracted, a directory of that name is in the way\n"},
        // It gets its own mode all the same, as tar gives it.
        {"a directory after its files", {File("q/x", "x"), privateDirectory}, "q/x", "x", 0, "", 0700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        std::vector<CraftedEntry> entries;
        for (int i = 0; i < 100; ++i)
            entries.push_back(File("fill/" + std::to_string(i / 25) + "/f" + std::to_string(i), "f"));
        entries.insert(entries.begin() + 50, c.Entries.begin(), c.Entries.end());
        WriteCraftedArchive(dir.Path("a.zip"), Format::Zip, entries);
        RunResult run = PkunzipMasked(dir.Root(), "a.zip out");
        EXPECT_EQ(run.Status, c.Status) << run.Err;
        EXPECT_EQ(run.Err.rfind(c.Err, 0), 0u) << run.Err;
        EXPECT_EQ(dir.Read("out/" + c.Path), c.Content);
        EXPECT_EQ(dir.Info("out/q").st_mode, S_IFDIR | c.Mode);
        EXPECT_EQ(dir.Read("out/fill/3/f99"), "f");
    }
}

TEST(PkunzipParallel, AQuestionWaitsItsTurn) {
    TempDir dir;
    std::vector<CraftedEntry> entries;
    for (int i = 0; i < 200; ++i)
        entries.push_back(File("d" + std::to_string(i / 20) + "/f" + std::to_string(i), "new"));
    WriteCraftedArchive(dir.Path("a.zip"), Format::Zip, entries);
    for (int i : {20, 100, 180})
        dir.Write("out/d" + std::to_string(i / 20) + "/f" + std::to_string(i), "old");
    RunResult run = PkunzipAtTerminal({"a.zip", "out"}, dir.Root(), "y\nn\ny\n");
    EXPECT_EQ(run.Status, 0) << run.Out;
    EXPECT_EQ(dir.Read("out/d1/f20"), "new");
    EXPECT_EQ(dir.Read("out/d5/f100"), "old");
    EXPECT_EQ(dir.Read("out/d9/f180"), "new");
    EXPECT_EQ(dir.Read("out/d9/f199"), "new");
    // Each question comes after the lines of the entries before it, and before those after it.
    std::size_t at = 0;
    for (const char* expected : {"d0/f19\r\n", "d1/f20 exists. Replace it?", "d1/f21\r\n", "d4/f99\r\n",
                                 "d5/f100 exists. Replace it?", "d5/f101\r\n", "d8/f179\r\n",
                                 "d9/f180 exists. Replace it?", "d9/f181\r\n", "d9/f199\r\n"}) {
        std::size_t found = run.Out.find(expected, at);
        ASSERT_NE(found, std::string::npos) << expected << " after " << at << "\n" << run.Out;
        at = found;
    }
}

}  // namespace
}  // namespace pkunzip_test
