/*
 * Checks how a host directory appears as DOS-style entries: attributes, sizes, times, display
 * names and failures. Tests fill a temporary tree with real files, links and pipes, then read it
 * back through ListDirectory, Details and the small queries beside them. Most listings pass
 * through the List helper, which indexes the entries by host name so that a test can look up one
 * file whatever order the host returns. Some checks depend on the user or the disk, so a test may
 * skip part way, after its earlier checks have run.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <ctime>
#include <map>

#include "platform/file_system.h"
#include "temp_tree.h"

namespace {
using namespace Attribute;

class Listing : public ::testing::Test {
protected:
    // Looking up a missing name in the returned map with [] adds a blank entry instead of failing.
    // Tests that must notice a missing file therefore check the size or count() first.
    std::map<std::string, DirectoryEntry> List(const std::string& dir) {
        std::vector<DirectoryEntry> entries;
        // EXPECT is used because ASSERT cannot leave a function that returns a value; after a
        // failure the map is built from whatever entries holds.
        EXPECT_EQ(fs.ListDirectory(dir, entries), 0);
        std::map<std::string, DirectoryEntry> byName;
        for (auto& e : entries) byName[e.RealName] = e;
        return byName;
    }
    // Writes a Samba attribute; false where the file system keeps none.
    bool SetDosAttrib(const std::string& path, const std::string& value) {
        return ::setxattr(path.c_str(), "user.DOSATTRIB", value.data(), value.size(), 0) == 0;
    }

    // Must stay declared before fs: members are initialised in declaration order, and the
    // initialiser of fs calls t.Root().
    TempTree t;
    FileSystem fs{{{'C', t.Root()}}, t.Root()};
};

TEST_F(Listing, AttributesFollowTheHost) {
    t.Write("README.TXT", "12345");
    t.Write(".profile", "p");
    ::chmod(t.Write("locked.txt", "l").c_str(), 0444);
    t.Dir("Sub");
    t.Link("ToSub", t.At("Sub"));
    t.Link("ToReadme", t.At("README.TXT"));
    t.Link("Broken", t.At("nowhere"));
    t.Link(".hiddenlink", t.At("nowhere"));
    ASSERT_EQ(::mkfifo(t.At("pipe").c_str(), 0644), 0);
    struct Expected {
        std::uint8_t attributes;
        bool directory, link;
        std::uint64_t size;
    };
    // A working link takes its type and size from its target, so ToReadme has size 5 and ToSub is
    // a directory. A link without a target and a pipe both count as System with size 0. A leading
    // dot adds Hidden, and the flags combine, as in .hiddenlink. Being a directory shows in
    // IsDirectory, not in the attribute byte.
    const std::map<std::string, Expected> expected = {
        {"README.TXT", {Archive, false, false, 5}},
        {".profile", {Hidden | Archive, false, false, 1}},
        {"locked.txt", {ReadOnly | Archive, false, false, 1}},
        {"Sub", {Archive, true, false, 0}},
        {"ToSub", {Archive, true, true, 0}},
        {"ToReadme", {Archive, false, true, 5}},
        {"Broken", {System | Archive, false, true, 0}},
        {".hiddenlink", {Hidden | System | Archive, false, true, 0}},
        {"pipe", {System | Archive, false, false, 0}},
    };
    auto listed = List(t.Root());
    // With equal sizes, finding each expected name below also proves that nothing extra was
    // listed, such as the dot entries.
    ASSERT_EQ(listed.size(), expected.size());
    for (const auto& [name, want] : expected) {
        ASSERT_TRUE(listed.count(name)) << name;
        const auto& e = listed[name];
        EXPECT_EQ(e.Details.Attributes, want.attributes) << name;
        EXPECT_EQ(e.IsDirectory, want.directory) << name;
        EXPECT_EQ(e.IsLink, want.link) << name;
        // The size a host reports for a directory depends on its file system, so the 0 in those
        // rows is not compared.
        if (!want.directory) {
            EXPECT_EQ(e.Details.Size, want.size) << name;
        }
        EXPECT_EQ(e.DisplayName, DisplayName(name)) << name;
    }
}

TEST_F(Listing, TimesAreLocalWithSecondsRoundedDownToEven) {
    // The expected hours hold only in UTC. The tzset call makes the C library take up the changed
    // variable before any time is converted.
    ScopedEnv tz("TZ", "UTC");
    ::tzset();
    t.Write("odd.txt", "");
    t.Write("even.txt", "");
    // DOS times hold seconds in steps of two, so 59 has to come back as 58 and not roll over to
    // 14:32:00.
    t.SetModifiedTime("odd.txt", 709914719);              // 1992-06-30 14:31:59 UTC
    // The fraction is dropped: rounding 0.999999999 up would give second 1, while 0 is expected.
    t.SetModifiedTime("even.txt", 946684800, 999999999);  // 2000-01-01 00:00:00.999
    auto listed = List(t.Root());
    const FileDetails& odd = listed["odd.txt"].Details;
    EXPECT_EQ(odd.Year, 1992);
    EXPECT_EQ(odd.Month, 6);
    EXPECT_EQ(odd.Day, 30);
    EXPECT_EQ(odd.Hour, 14);
    EXPECT_EQ(odd.Minute, 31);
    EXPECT_EQ(odd.Second, 58);
    const FileDetails& even = listed["even.txt"].Details;
    EXPECT_EQ(even.Year, 2000);
    EXPECT_EQ(even.Second, 0);
    FileDetails details;
    // Details on a single path must round the same way as the listing does.
    ASSERT_EQ(fs.Details(t.At("odd.txt"), details), 0);
    EXPECT_EQ(details.Second, 58);
    EXPECT_EQ(details.Minute, 31);
}

TEST_F(Listing, DetailsOfOneFile) {
    ::chmod(t.Write(".secret", "abc").c_str(), 0400);
    t.Link("dangling", t.At("gone"));
    FileDetails details;
    ASSERT_EQ(fs.Details(t.At(".secret"), details), 0);
    EXPECT_EQ(details.Size, 3u);
    // Mode 0400 has no write bit, which gives ReadOnly; the leading dot gives Hidden.
    EXPECT_EQ(details.Attributes, ReadOnly | Hidden | Archive);
    // A link without a target still has details of its own, whereas a name that does not exist at
    // all gives ENOENT below.
    ASSERT_EQ(fs.Details(t.At("dangling"), details), 0);
    EXPECT_EQ(details.Size, 0u);
    EXPECT_EQ(details.Attributes, System | Archive);
    EXPECT_EQ(fs.Details(t.At("missing"), details), ENOENT);
}

TEST_F(Listing, SizesPastFourGigabytes) {
    std::string path = t.Write("big.img", "");
    ASSERT_EQ(::truncate(path.c_str(), 6'000'000'000LL), 0);  // sparse: no real space
    // The size exceeds 32 bits: cut to 32 it would read 6,000,000,000 - 4,294,967,296 =
    // 1,705,032,704.
    EXPECT_EQ(List(t.Root())["big.img"].Details.Size, 6'000'000'000u);
}

TEST_F(Listing, SambaAttributeClearsTheArchiveBit) {
    std::string plain = t.Write("plain.txt", "");
    // This first write only probes for support; where it fails, none of the cases below could be
    // set up.
    if (!SetDosAttrib(plain, "0x20")) GTEST_SKIP() << "no user extended attributes here";
    // Binary form: empty text, version 4 twice, valid fields, attributes.
    auto binary = [](std::uint8_t attributes) {
        // The explicit length 12 is needed because the text holds zero bytes; without it the
        // string would end at the first one and be empty.
        std::string v("\0\0\x04\0\x04\0\0\0\x01\0\0\0", 12);
        v += std::string{static_cast<char>(attributes), 0, 0, 0};
        // The whole value is 12 + 4 + 16 = 32 bytes, with the attributes in little-endian order at
        // offset 12.
        return v + std::string(16, '\0');
    };
    // The bool tells whether Archive is expected. Bit 0x20 decides it: 0x20 keeps it, 0x1 and 0X0
    // clear it. Text may end in a zero byte and may use either case of the prefix. A value that
    // cannot be parsed, like the last two, leaves Archive set as if there were no attribute.
    const std::map<std::string, std::pair<std::string, bool>> cases = {
        {"text-set", {std::string("0x20\0", 5), true}},
        {"text-clear", {std::string("0x1\0", 4), false}},
        {"text-upper", {"0X0", false}},
        {"binary-set", {binary(0x20), true}},
        {"binary-clear", {binary(0x01), false}},
        {"garbage", {"hello", true}},
        {"short", {std::string("\0\0", 2), true}},
    };
    for (const auto& [name, value] : cases) ASSERT_TRUE(SetDosAttrib(t.Write(name, ""), value.first));
    auto listed = List(t.Root());
    for (const auto& [name, value] : cases)
        EXPECT_EQ((listed[name].Details.Attributes & Archive) != 0, value.second) << name;
}

TEST_F(Listing, OddNamesComeBackExactly) {
    // The names hold shell characters, a line break, bytes that are not valid UTF-8, a leading
    // space and 255 bytes, the longest name common Linux file systems take. Each must come back
    // byte for byte as RealName.
    const std::string names[] = {"new\nline",       "semi;colon",          "$(rm -rf x)", "quo\"te's",
                                 "bad\xFF\xFEutf8", std::string(255, 'n'), " lead space"};
    for (const auto& name : names) t.Write(name, "x");
    auto listed = List(t.Root());
    ASSERT_EQ(listed.size(), std::size(names));
    for (const auto& name : names) {
        ASSERT_TRUE(listed.count(name));
        // Twelve is the length of an 8.3 name: eight characters, a dot and three more.
        EXPECT_LE(listed[name].DisplayName.size(), 12u);
    }
}

TEST_F(Listing, DirectoriesThatCannotBeListedAreFailures) {
    std::vector<DirectoryEntry> entries;
    EXPECT_EQ(fs.ListDirectory(t.At("missing"), entries), ENOENT);
    EXPECT_EQ(fs.ListDirectory(t.Write("file", "x"), entries), ENOTDIR);
    EXPECT_TRUE(entries.empty());
    // As root this part skips; scripts/test-unprivileged runs it as nobody.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every directory";
    ::chmod(t.Dir("closed").c_str(), 0);
    EXPECT_EQ(fs.ListDirectory(t.At("closed"), entries), EACCES);
}

TEST_F(Listing, ExistenceAndSameness) {
    std::string a = t.Write("a", "1");
    std::string b = t.Write("b", "1");
    ASSERT_EQ(::link(a.c_str(), t.At("hard").c_str()), 0);
    t.Link("soft", a);
    t.Link("dangling", t.At("gone"));
    EXPECT_TRUE(fs.Exists(a));
    // Exists asks about the name itself, so a link counts even when its target is gone.
    EXPECT_TRUE(fs.Exists(t.At("dangling")));
    EXPECT_FALSE(fs.Exists(t.At("gone")));
    EXPECT_TRUE(fs.IsDirectory(t.Root()));
    EXPECT_FALSE(fs.IsDirectory(a));
    // A hard link and a symbolic link both lead to the same file as a. File b has equal content
    // but is another file, so content does not decide.
    EXPECT_TRUE(fs.SameFile(a, t.At("hard")));
    EXPECT_TRUE(fs.SameFile(a, t.At("soft")));
    EXPECT_FALSE(fs.SameFile(a, b));
    EXPECT_FALSE(fs.SameFile(a, t.At("gone")));
}

TEST_F(Listing, FreeBytesOfADrive) {
    // Other tests write to the same disk meanwhile, so the figures may move a little.
    constexpr std::uint64_t Slack = 256ull << 20;
    std::uint64_t current = fs.FreeBytes();
    std::uint64_t named = fs.FreeBytes('C');
    EXPECT_GT(current, 0u);
    // The smaller figure is taken from the larger because both are unsigned; a negative difference
    // would wrap to a huge number.
    EXPECT_LT(current > named ? current - named : named - current, Slack);
    EXPECT_EQ(fs.FreeBytes('Q'), 0u);
}
}  // namespace
