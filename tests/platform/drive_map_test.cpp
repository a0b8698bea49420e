/*
 * A drive map such as "C=/x;D=/y" is parsed into drives sorted by letter, and entries that cannot
 * be used are gathered in a second list. The first tests call ParseDriveMap directly. The
 * Environment tests build a FileSystem from TROV_DRIVES, HOME and the working directory, so each
 * sets its variables and changes directory before calling FromEnvironment, and then looks at the
 * drives, the current DOS path and the messages on standard error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/file_system.h"
#include "temp_tree.h"

namespace {
// The letters keep the order of the list, so one comparison checks both which drives exist and how
// they are sorted.
std::string Letters(const std::vector<DriveRoot>& drives) {
    std::string out;
    for (const auto& d : drives) out += d.Letter;
    return out;
}

TEST(DriveMap, ReadsLettersInEitherCaseSortedWithCleanRoots) {
    TempTree t;
    std::string c = t.Dir("c"), d = t.Dir("d");
    t.Link("dlink", d);
    std::vector<std::string> rejected;
    // Empty entries and surrounding blanks are passed over without being reported, trailing
    // slashes are dropped, and the small d, though given first, must come out second as D.
    auto drives = ParseDriveMap("d=" + t.At("dlink") + "/;;  C=" + c + "//  ;", rejected);
    EXPECT_TRUE(rejected.empty());
    ASSERT_EQ(Letters(drives), "CD");
    EXPECT_EQ(drives[0].HostRoot, c);
    EXPECT_EQ(drives[1].HostRoot, d);  // link-free, so it compares with the working directory
}

TEST(DriveMap, RootOfTheHostIsKeptAsSlash) {
    std::vector<std::string> rejected;
    // Dropping trailing slashes must stop short of this one, or the root would become an empty
    // path.
    auto drives = ParseDriveMap("Z=/", rejected);
    ASSERT_EQ(drives.size(), 1u);
    EXPECT_EQ(drives[0].HostRoot, "/");
}

TEST(DriveMap, RejectsEachBadEntryOnceAndKeepsTheRest) {
    TempTree t;
    std::string c = t.Dir("c"), e = t.Dir("e");
    std::string file = t.Write("plain", "x");
    struct Case {
        std::string entry;
        std::string reason;
    };
    const Case cases[] = {
        {"C/home", "no '='"},
        {"1=" + e, "drive letter"},
        {"CD=" + e, "drive letter"},
        {"=" + e, "drive letter"},
        {"F=relative/path", "absolute"},
        {"G=", "absolute"},
        {"H=" + t.At("missing"), "existing directory"},
        {"I=" + file, "existing directory"},
        {"c=" + e, "second time"},
    };
    // The good entry leads the map, so that "c=" at the end of the table is the second claim to
    // the same letter, whatever its case.
    std::string map = "C=" + c;
    for (const auto& k : cases) map += ";" + k.entry;
    std::vector<std::string> rejected;
    auto drives = ParseDriveMap(map, rejected);
    ASSERT_EQ(Letters(drives), "C");
    EXPECT_EQ(drives[0].HostRoot, c);  // the first of two C entries wins
    ASSERT_EQ(rejected.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Rejections are expected in the order of the map, so rejected[i] must quote entry i and
        // contain its reason.
        EXPECT_NE(rejected[i].find(cases[i].entry), std::string::npos) << rejected[i];
        EXPECT_NE(rejected[i].find(cases[i].reason), std::string::npos) << rejected[i];
    }
}

class Environment : public ::testing::Test {
protected:
    TempTree t;
    std::string home = t.Dir("home/ann");
};

TEST_F(Environment, ReportsBadEntriesOnceOnStandardError) {
    std::string d = t.Dir("d/Work");
    ScopedEnv drives("TROV_DRIVES", ("C=" + home + ";bogus;D=" + t.At("d")).c_str());
    ASSERT_EQ(::chdir(d.c_str()), 0);
    ::testing::internal::CaptureStderr();
    FileSystem fs = FileSystem::FromEnvironment();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Letters(fs.Drives()), "CD");
    EXPECT_EQ(fs.CurrentDrive(), 'D');
    EXPECT_EQ(fs.CurrentDosPath(), "D:\\Work");
    auto first = err.find("\"bogus\"");
    ASSERT_NE(first, std::string::npos) << err;
    // The search goes on just behind the first hit, so a second report of the same entry would be
    // found.
    EXPECT_EQ(err.find("\"bogus\"", first + 1), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(Environment, UnsetMeansHomeAsCAndTheHostRootAsZ) {
    ScopedEnv drives("TROV_DRIVES", nullptr);
    ScopedEnv homeVar("HOME", home.c_str());
    ASSERT_EQ(::chdir(t.Dir("home/ann/Proj").c_str()), 0);
    FileSystem fs = FileSystem::FromEnvironment();
    ASSERT_EQ(Letters(fs.Drives()), "CZ");
    EXPECT_EQ(fs.Drives()[0].HostRoot, home);
    EXPECT_EQ(fs.CurrentDosPath(), "C:\\Proj");  // the longer of the two roots
}

TEST_F(Environment, AMapWithoutOneGoodEntryFallsBackToTheDefault) {
    // The map holds a relative path, an empty entry and one without '='; only the first and last
    // are reported.
    ScopedEnv drives("TROV_DRIVES", "C=nowhere;;Q");
    ScopedEnv homeVar("HOME", home.c_str());
    ASSERT_EQ(::chdir(t.Root().c_str()), 0);
    ::testing::internal::CaptureStderr();
    FileSystem fs = FileSystem::FromEnvironment();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Letters(fs.Drives()), "CZ");
    // The tree's root lies above the home directory, so C does not contain it and only Z, rooted
    // at "/", does.
    EXPECT_EQ(fs.CurrentDrive(), 'Z');
    EXPECT_NE(err.find("\"C=nowhere\""), std::string::npos) << err;
    EXPECT_NE(err.find("\"Q\""), std::string::npos) << err;
}

TEST_F(Environment, StartOutsideEveryDriveIsTheFirstDrivesRoot) {
    std::string c = t.Dir("c"), e = t.Dir("e");
    // E is written first, yet the start below is on C: the first drive is the first by letter, not
    // by place in the map.
    ScopedEnv drives("TROV_DRIVES", ("E=" + e + ";C=" + c).c_str());
    ASSERT_EQ(::chdir(t.Dir("elsewhere").c_str()), 0);
    FileSystem fs = FileSystem::FromEnvironment();
    EXPECT_EQ(fs.CurrentDosPath(), "C:\\");
    // The process follows, so a shell started now runs on that drive.
    EXPECT_EQ(std::filesystem::current_path().string(), c);
}
}  // namespace
