// Archives made to write outside the target: nothing of them lands there,
// and what is honest in them is still extracted.

#include <gtest/gtest.h>

#include <set>

#include "crafted_archive.h"
#include "pkunzip_harness.h"

namespace pkunzip_test {
namespace {

// A directory beside the target with a file an archive would like to reach.
class Victim {
public:
    // Besides the victim file this makes target/pre, a link that already leads outside before
    // anything is extracted. It tests entries that go through a link the archive did not bring.
    // The TempDir must outlive this object, which keeps a reference to it.
    explicit Victim(const TempDir& dir) : dir_(dir) {
        dir.Write("outside/victim", "secret");
        Shell(dir.Root(), "mkdir target && ln -s ../outside target/pre");
    }
    void ExpectUntouched() const {
        EXPECT_EQ(dir_.Listing("outside"), std::vector<std::string>{"victim"});
        EXPECT_EQ(dir_.Read("outside/victim"), "secret");
        // A second link to the file would show here even if its contents were unchanged.
        EXPECT_EQ(dir_.Info("outside/victim").st_nlink, 1u);
        // The top-level names the tests here make themselves. Each path is cut at its first slash,
        // so "target/good.txt" counts as "target", while an "evil" written by "../evil" is in no
        // set and fails.
        const std::set<std::string> ours = {"outside", "target", "work", "evil.zip", "evil.tar"};
        for (const std::string& path : dir_.Listing())
            EXPECT_TRUE(ours.contains(path.substr(0, path.find('/'))))
                << "written beside the target: " << path;
    }

private:
    const TempDir& dir_;
};

TEST(PkunzipSecurity, NamesAndLinksLeadingOutAreRefusedTheRestExtracted) {
    for (std::vector<std::string> options : {std::vector<std::string>{}, {"-o"}, {"-j"}}) {
        SCOPED_TRACE(testing::PrintToString(options));
        TempDir dir;
        Victim victim(dir);
        // Order matters: a link comes before the entries that would go through it. "climb" looks
        // harmless as text, since "here/.." cancels out and leaves "outside" within the target.
        // Followed through "here", which is ".", it becomes target/../outside.
        WriteCraftedArchive(
            dir.Path("evil.zip"), Format::Zip,
            {File("good.txt", "good"), File("../evil", "x"), File("sub/../../evil2", "x"),
             File(dir.Path("outside/planted"), "x"), SymbolicLink("up", "../outside"),
             SymbolicLink("abs", dir.Path("outside")), File("abs/planted", "inside"),
             File("pre/planted", "x"), File("pre/victim", "overwritten"), SymbolicLink("here", "."),
             SymbolicLink("climb", "here/../outside"), File("last.txt", "last")});
        options.insert(options.end(), {"evil.zip", "target"});
        RunResult run = Pkunzip(options, In(dir.Root()));
        // One refused entry is enough for status 1, though the honest files are still extracted.
        EXPECT_EQ(run.Status, 1);
        victim.ExpectUntouched();
        EXPECT_EQ(dir.Read("target/good.txt"), "good");
        EXPECT_EQ(dir.Read("target/last.txt"), "last");
        const std::string refusedNames[] = {
            "../evil", "sub/../../evil2", dir.Path("outside/planted"), "up", "abs", "climb"};
        for (const std::string& refused : refusedNames)
            EXPECT_NE(run.Err.find("PKUNZIP: " + refused + ": refused"), std::string::npos)
                << refused << "\n"
                << run.Err;
        // "abs" is not checked for absence: with the link refused, "abs/planted" may make an
        // ordinary directory of that name.
        EXPECT_FALSE(dir.Has("target/up"));
        EXPECT_FALSE(dir.Has("target/climb"));
    }
}

TEST(PkunzipSecurity, HardLinksDevicesAndSetUserIdStayOut) {
    TempDir dir;
    Victim victim(dir);
    // Three hard links reach for the victim: by a parent path, by an absolute path and through the
    // link "pre". "hl-good" points to a file of the same archive and has to work.
    WriteCraftedArchive(dir.Path("evil.tar"), Format::Tar,
                        {File("good.txt", "good"), HardLink("hl-up", "../outside/victim"),
                         HardLink("hl-abs", dir.Path("outside/victim")),
                         HardLink("hl-pre", "pre/victim"), HardLink("hl-good", "good.txt"),
                         Device("null"), Fifo("pipe"), File("suid", "#!/bin/sh\n", 06755)});
    RunResult run = Pkunzip({"evil.tar", "target"}, In(dir.Root()));
    EXPECT_EQ(run.Status, 1);
    victim.ExpectUntouched();
    // "pre" was there before the run, and the listing does not go through it. The refused entries
    // must have left nothing under their names.
    EXPECT_EQ(dir.Listing("target"), (std::vector<std::string>{"good.txt", "hl-good", "pre", "suid"}));
    // The same inode number shows a true hard link and not a copy.
    EXPECT_EQ(dir.Info("target/hl-good").st_ino, dir.Info("target/good.txt").st_ino);
    // Of mode 06755 the 06000 must be gone, while the owner's right to execute stays.
    EXPECT_EQ(dir.Info("target/suid").st_mode & 07000, 0u);
    EXPECT_NE(dir.Info("target/suid").st_mode & 0100, 0u);
    for (const char* refused : {"hl-up", "hl-abs", "hl-pre", "null", "pipe"})
        EXPECT_NE(run.Err.find(std::string("PKUNZIP: ") + refused + ": "), std::string::npos)
            << refused << "\n"
            << run.Err;
}

// Among many honest entries, which several threads put in at once.
TEST(PkunzipSecurity, ManyThreadsRefuseTheSame) {
    TempDir dir;
    Victim victim(dir);
    std::vector<CraftedEntry> entries;
    // Twenty files to a directory, good/0 to good/9: f20 is the first in good/1 and f199 the last
    // in good/9.
    for (int i = 0; i < 200; ++i)
        entries.push_back(File("good/" + std::to_string(i / 20) + "/f" + std::to_string(i), "good"));
    // Two of these are honest: "here", and "good/0/inside", whose "../1/f20" climbs one level but
    // ends at good/1/f20, still in the target.
    const std::vector<CraftedEntry> evil = {File("../evil", "x"),
                                            File("sub/../../evil2", "x"),
                                            File(dir.Path("outside/planted"), "x"),
                                            SymbolicLink("up", "../outside"),
                                            SymbolicLink("abs", dir.Path("outside")),
                                            SymbolicLink("here", "."),
                                            SymbolicLink("climb", "here/../outside"),
                                            SymbolicLink("good/0/inside", "../1/f20")};
    // Each goes 25 places after the one before, at 0, 25 and so on to 175. Later insertions lie
    // further back and move none of the earlier ones, so "here" at 125 still precedes "climb" at
    // 150.
    for (std::size_t i = 0; i < evil.size(); ++i) entries.insert(entries.begin() + 25 * i, evil[i]);
    WriteCraftedArchive(dir.Path("evil.zip"), Format::Zip, entries);
    RunResult run = Pkunzip({"evil.zip", "target"}, In(dir.Root()));
    EXPECT_EQ(run.Status, 1);
    victim.ExpectUntouched();
    const std::string refusedNames[] = {
        "../evil", "sub/../../evil2", dir.Path("outside/planted"), "up", "abs", "climb"};
    for (const std::string& refused : refusedNames)
        EXPECT_NE(run.Err.find("PKUNZIP: " + refused + ": refused"), std::string::npos)
            << refused << "\n"
            << run.Err;
    // Here nothing is stored below "abs", so unlike in the first test the name must not exist at
    // all.
    for (const char* absent : {"target/up", "target/abs", "target/climb"})
        EXPECT_FALSE(dir.Has(absent)) << absent;
    EXPECT_EQ(dir.Read("target/good/0/inside"), "good");
    EXPECT_EQ(dir.Read("target/good/9/f199"), "good");
}

// The classic: a link out, then a file below the link's name.
TEST(PkunzipSecurity, InfoZipLinkThenAFileThroughIt) {
    TempDir dir;
    Victim victim(dir);
    // With -y zip stores the link itself. The link is then replaced by a real directory of the
    // same name, and the second zip adds the file below it to the same archive.
    Shell(dir.Root(), "mkdir work && cd work && ln -s " + dir.Path("outside") +
                          " link && zip -qy ../evil.zip link && rm link && mkdir link && "
                          "echo planted > link/victim && zip -qy ../evil.zip link/victim");
    RunResult run = Pkunzip({"-o", "evil.zip", "target"}, In(dir.Root()));
    EXPECT_EQ(run.Status, 1);
    victim.ExpectUntouched();
    EXPECT_NE(run.Err.find("PKUNZIP: link: refused, the link leads out of the target"),
              std::string::npos)
        << run.Err;
    // With the link refused, "link" becomes a plain directory in the target, and the file lands
    // there instead of over the victim.
    EXPECT_EQ(dir.Read("target/link/victim"), "planted\n");
}

}  // namespace
}  // namespace pkunzip_test
