/*
 * Checks the mapping between DOS paths with drive letters and host paths, and the current
 * directory kept for each drive. The fixture maps two drives onto subdirectories of one temporary
 * tree, and tests resolve typed paths or change directory and drive, then compare the DOS view
 * with the host view. The working directory of the process is shared state: a successful change
 * moves it as well, and Cwd reads it back. The tests at the end build their own FileSystem to
 * check which drive a start directory falls on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "platform/file_system.h"
#include "temp_tree.h"

namespace {
// Drive C holds \Proj\Src and \Proj\readme.TXT, drive D holds \Data; C starts in \Proj.
class Paths : public ::testing::Test {
protected:
    Paths() {
        t.Dir("C/Proj/Src");
        t.Write("C/Proj/readme.TXT", "r");
        // The two names differ only in case, so this fixture needs a host file system that tells
        // them apart.
        t.Dir("C/Proj/Case");
        t.Dir("C/Proj/case");
        t.Dir("D/Data");
    }
    std::string C(std::string_view below = "") const { return Under("C", below); }
    std::string D(std::string_view below = "") const { return Under("D", below); }
    // An empty remainder gives the drive root without a trailing slash, the form in which Resolve
    // returns it.
    std::string Under(std::string drive, std::string_view below) const {
        return below.empty() ? t.At(drive) : t.At(drive + "/" + std::string(below));
    }
    static std::string Cwd() { return std::filesystem::current_path().string(); }

    TempTree t;
    // Drive d is mapped in lower case on purpose: tests ask for it as both D and d, and paths come
    // back with D.
    FileSystem fs{{{'C', t.At("C")}, {'d', t.At("D")}}, t.At("C/Proj")};
};

TEST_F(Paths, StartsOnTheDriveOfTheStartDirectory) {
    EXPECT_EQ(fs.CurrentDrive(), 'C');
    EXPECT_EQ(fs.CurrentDirectory(), "\\Proj");
    // A drive other than the one started on begins at its root; an unmapped letter gives an empty
    // string.
    EXPECT_EQ(fs.CurrentDirectory('D'), "\\");
    EXPECT_EQ(fs.CurrentDirectory('q'), "");
    EXPECT_EQ(fs.CurrentDosPath(), "C:\\Proj");
    EXPECT_EQ(fs.HostCurrentDirectory(), C("Proj"));
    EXPECT_TRUE(fs.HasDrive('d'));
    EXPECT_FALSE(fs.HasDrive('Q'));
    EXPECT_FALSE(fs.HasDrive(0));
}

TEST_F(Paths, ResolvesTypedPaths) {
    struct Case {
        std::string typed;
        std::optional<std::string> host;
    };
    // Names match without regard to case and come back as the host spells them. The last part may
    // be missing and is then kept as typed, but a missing or non-directory part before it gives
    // nullopt. Dots above the root stay at the root, so ..\..\.. from \Proj gives C itself. The
    // final case has a zero byte inside the name, hence its explicit length.
    const Case cases[] = {
        {"Src", C("Proj/Src")},
        {"SRC", C("Proj/Src")},
        {"c:\\proj\\src", C("Proj/Src")},
        {"C:/PROJ/src/", C("Proj/Src")},
        {"\\proj/SRC", C("Proj/Src")},
        {"", C("Proj")},
        {".", C("Proj")},
        {"c:", C("Proj")},
        {"\\", C()},
        {"..", C()},
        {"..\\..\\..", C()},
        {"\\..\\..\\proj", C("Proj")},
        {"src\\..\\Src\\.\\", C("Proj/Src")},
        {"README.txt", C("Proj/readme.TXT")},
        {"CASE", C("Proj/Case")},  // two matches: the first in byte order
        {"case", C("Proj/case")},  // an exact match comes first
        {"new.txt", C("Proj/new.txt")},
        {"src\\New File.TXT", C("Proj/Src/New File.TXT")},  // kept as typed
        {"d:data", D("Data")},
        {"D:\\DATA\\x.bin", D("Data/x.bin")},
        {"d:\\..", D()},
        {"missing\\x.txt", std::nullopt},
        {"readme.txt\\x", std::nullopt},
        {"q:\\", std::nullopt},
        {"Q:src", std::nullopt},
        {std::string("sr\0c", 4), std::nullopt},
    };
    for (const auto& k : cases) EXPECT_EQ(fs.Resolve(k.typed), k.host) << k.typed;
}

TEST_F(Paths, DotDotNeverClimbsOutThroughALink) {
    t.Link("C/Proj/ToD", t.At("D/Data"));
    EXPECT_EQ(fs.Resolve("ToD"), C("Proj/ToD"));
    // The dots act on the typed path, not on the link's target: \Proj\ToD goes up to \Proj and
    // then to the root of C. Following the link first would end up on the D side.
    EXPECT_EQ(fs.Resolve("tod\\..\\.."), C());
    ASSERT_EQ(fs.ChangeDirectory("ToD"), 0);
    EXPECT_EQ(fs.CurrentDirectory(), "\\Proj\\ToD");
    // Three steps up from \Proj\ToD stop at the root of C, so etc is looked for below that root
    // and not in the host's own /etc.
    EXPECT_EQ(fs.Resolve("..\\..\\..\\etc"), C("etc"));
    for (const char* typed : {"..", "..\\..", "/../../..", "..\\..\\..\\..\\tmp"}) {
        auto host = fs.Resolve(typed);
        ASSERT_TRUE(host) << typed;
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // result begins with the root of C.
        EXPECT_EQ(host->rfind(C(), 0), 0u) << typed << " gave " << *host;
    }
}

TEST_F(Paths, ChangeDirectoryKeepsTheHostCaseAndMovesTheProcess) {
    ASSERT_EQ(fs.ChangeDirectory("src"), 0);
    // The name typed as src is recorded as Src, the spelling on disk.
    EXPECT_EQ(fs.CurrentDirectory(), "\\Proj\\Src");
    EXPECT_EQ(fs.CurrentDosPath(), "C:\\Proj\\Src");
    EXPECT_EQ(Cwd(), C("Proj/Src"));
    ASSERT_EQ(fs.ChangeDirectory("\\"), 0);
    EXPECT_EQ(fs.CurrentDosPath(), "C:\\");
}

TEST_F(Paths, FailedChangesChangeNothing) {
    ASSERT_EQ(fs.ChangeDirectory("src"), 0);
    EXPECT_EQ(fs.ChangeDirectory("nothere"), ENOENT);
    EXPECT_EQ(fs.ChangeDirectory("..\\readme.txt"), ENOTDIR);
    EXPECT_EQ(fs.ChangeDirectory("no\\such\\dir"), ENOENT);
    EXPECT_EQ(fs.ChangeDirectory("q:\\"), ENODEV);
    EXPECT_EQ(fs.ChangeDirectory("d:\\nothere"), ENOENT);
    // The failed change to d: must not have made D current either, so drive, directory and process
    // are all still where the first change left them.
    EXPECT_EQ(fs.CurrentDosPath(), "C:\\Proj\\Src");
    EXPECT_EQ(Cwd(), C("Proj/Src"));
}

TEST_F(Paths, EachDriveKeepsItsOwnDirectory) {
    ASSERT_EQ(fs.ChangeDirectory("src"), 0);
    ASSERT_EQ(fs.ChangeDirectory("d:data"), 0);  // a typed drive becomes current
    EXPECT_EQ(fs.CurrentDosPath(), "D:\\Data");
    // Moving to D leaves the directory of C as it was, ready for SelectDrive to return to.
    EXPECT_EQ(fs.CurrentDirectory('C'), "\\Proj\\Src");
    EXPECT_EQ(Cwd(), D("Data"));
    ASSERT_EQ(fs.SelectDrive('c'), 0);
    EXPECT_EQ(fs.CurrentDosPath(), "C:\\Proj\\Src");
    EXPECT_EQ(Cwd(), C("Proj/Src"));
    ASSERT_EQ(fs.ChangeDirectory("D:"), 0);  // the drive alone keeps its directory
    EXPECT_EQ(fs.CurrentDosPath(), "D:\\Data");
    EXPECT_EQ(fs.Resolve("c:x"), C("Proj/Src/x"));  // relative to C's own directory
}

TEST_F(Paths, SelectingAnUnmappedDriveFails) {
    EXPECT_EQ(fs.SelectDrive('Q'), ENODEV);
    EXPECT_EQ(fs.SelectDrive(0), ENODEV);
    EXPECT_EQ(fs.SelectDrive('#'), ENODEV);
    EXPECT_EQ(fs.CurrentDrive(), 'C');
}

TEST_F(Paths, ADriveWhoseDirectoryWentAwayLandsAboveIt) {
    ASSERT_EQ(fs.ChangeDirectory("d:\\Data"), 0);
    ASSERT_EQ(fs.SelectDrive('C'), 0);
    // C was selected first, so the process is no longer inside the directory being removed, while
    // D still remembers it.
    std::filesystem::remove(D("Data"));
    // Selecting the drive succeeds even though its remembered directory is gone; it falls back to
    // the nearest one above, here the root.
    ASSERT_EQ(fs.SelectDrive('D'), 0);
    EXPECT_EQ(fs.CurrentDosPath(), "D:\\");
}

TEST_F(Paths, DosPathOfAHostPath) {
    EXPECT_EQ(fs.DosPathOf(C("Proj/Src")), "C:\\Proj\\Src");
    EXPECT_EQ(fs.DosPathOf(D() + "/"), "D:\\");
    EXPECT_EQ(fs.DosPathOf(t.At("elsewhere")), "");
    EXPECT_EQ(fs.DosPathOf(C() + "x"), "");  // a longer name is not below the root
}

// Typed text is code page 437: 0x82 is the e acute the host spells in UTF-8.
TEST_F(Paths, TypedPathsAreUtf8) {
    t.Write("C/Proj/R\xC3\xA9sum\xC3\xA9.txt", "cv");
    // The letters r and TXT match in either case, while the two-byte characters must come back
    // unchanged.
    EXPECT_EQ(fs.ResolveTyped("r\xC3\xA9sum\xC3\xA9.TXT"), C("Proj/R\xC3\xA9sum\xC3\xA9.txt"));
    // The last part does not exist in D, so its bytes are kept exactly as typed.
    EXPECT_EQ(fs.ResolveTyped("d:\\data\\\xC3\xA9t\xC3\xA9"), D("Data/\xC3\xA9t\xC3\xA9"));
    EXPECT_EQ(fs.ResolveTyped("d:\\data\\\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82"),
              D("Data/\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82"));
    EXPECT_EQ(fs.ResolveTyped("q:\\\xC3\xA9"), std::nullopt);
}

TEST_F(Paths, FilesOfTheCurrentDirectoryByTheirNamesOnDisk) {
    EXPECT_EQ(fs.InCurrentDirectory("readme.TXT"), C("Proj/readme.TXT"));
    EXPECT_EQ(fs.InCurrentDirectory("a\\b"), C("Proj/a\\b"));  // a backslash is part of a host name
    ASSERT_EQ(fs.ChangeDirectory("d:\\"), 0);
    EXPECT_EQ(fs.InCurrentDirectory("x.txt"), D("x.txt"));
    // With the host root itself as the drive root, joining must not double the slash into //etc.
    FileSystem atHostRoot{{{'Z', "/"}}, "/"};
    EXPECT_EQ(atHostRoot.InCurrentDirectory("etc"), "/etc");
}

TEST(DriveChoice, TheLongestRootWinsAndOutsideMeansTheFirstRoot) {
    TempTree t;
    t.Dir("c/Proj/Src");
    // The start directory lies below both roots; the longer one, c/Proj, wins, so only Src remains
    // of the path.
    FileSystem nested({{'C', t.At("c")}, {'E', t.At("c/Proj")}}, t.At("c/Proj/Src"));
    EXPECT_EQ(nested.CurrentDosPath(), "E:\\Src");
    // The start directory lies below neither root, so the first drive in the list is taken, at its
    // root. Here that is E, because the order differs from the one above.
    FileSystem outside({{'E', t.At("c/Proj")}, {'C', t.At("c")}}, t.Dir("other"));
    EXPECT_EQ(outside.CurrentDosPath(), "E:\\");
    // The dots are worked out before roots are compared: c/Proj/Src/../.. is c, which lies only on
    // drive C. As plain text it would begin with the root of E.
    FileSystem dotted({{'C', t.At("c")}, {'E', t.At("c/Proj")}}, t.At("c/Proj/Src/../.."));
    EXPECT_EQ(dotted.CurrentDosPath(), "C:\\");
}

TEST(DriveChoice, AStartDirectoryWithABackslashInItsName) {
    TempTree t;
    t.Write("c/back\\slash/f.txt", "f");
    FileSystem fs({{'C', t.At("c")}}, t.At("c/back\\slash"));
    EXPECT_EQ(fs.Resolve("f.txt"), t.At("c/back\\slash/f.txt"));
    // The backslash belongs to one host name, so going up once leaves the whole of it and not just
    // the part after the backslash.
    EXPECT_EQ(fs.Resolve(".."), t.At("c"));
}

TEST(DriveChoice, NoDrivesAtAllFailsEverywhereWithoutCrashing) {
    // With an empty map the current drive is 0, and each query has to give its empty answer or
    // ENODEV.
    FileSystem none({}, "/");
    EXPECT_EQ(none.CurrentDrive(), 0);
    EXPECT_EQ(none.CurrentDosPath(), "");
    EXPECT_EQ(none.HostCurrentDirectory(), "");
    EXPECT_EQ(none.Resolve("x"), std::nullopt);
    EXPECT_EQ(none.ChangeDirectory("\\"), ENODEV);
    EXPECT_EQ(none.SelectDrive('C'), ENODEV);
    EXPECT_EQ(none.FreeBytes(), 0u);
}
}  // namespace
