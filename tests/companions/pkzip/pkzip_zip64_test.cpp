// A member past 4 GiB, which only the 64-bit extra fields can describe:
// what PKZIP stores is what Info-ZIP's unzip and PKUNZIP read back.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <sstream>

#include "pkzip_fixture.h"

namespace {

// A file of zeros with no blocks on the disk, which deflates to a few MB.
bool WriteHole(const std::string& path, std::uint64_t size) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool made = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    struct stat info {};
    made = made && ::fstat(fd, &info) == 0 && info.st_blocks < 2048;
    ::close(fd);
    return made;
}

// The blank-separated columns of the listing's row for `name`, the name last.
std::vector<std::string> RowOf(const std::string& listing, const std::string& name) {
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        if (!line.ends_with("  " + name)) continue;
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string word; words >> word;) row.push_back(word);
        return row;
    }
    return {};
}

// Added alone and then copied over when another file joins it, so both the
// new entry and the one carried from the old archive are seen.
TEST_F(PkzipTest, AMemberPastFourGigabytesIsStoredWhole) {
    constexpr std::uint64_t Size = (std::uint64_t{4} << 30) + (1 << 20) + 7;
    if (!WriteHole(c.Path("huge.bin"), Size)) GTEST_SKIP() << "no sparse files here";
    c.Write("small.txt", "tail\n");
    ProgramRun first = Pkzip({"big.zip", "huge.bin"});
    ASSERT_EQ(first.Status, 0) << first.Output;
    ProgramRun second = Pkzip({"big.zip", "small.txt"});
    ASSERT_EQ(second.Status, 0) << second.Output;
    ::unlink(c.Path("huge.bin").c_str());

    ExpectSound("big.zip");
    std::string theirs = Unzip({"-v", c.Path("big.zip")}).Output;
    std::vector<std::string> reference = RowOf(theirs, "huge.bin");
    ASSERT_EQ(reference.size(), 8u) << theirs;
    EXPECT_EQ(reference[0], std::to_string(Size));
    EXPECT_EQ(reference[1], "Defl:N");
    EXPECT_EQ(RowOf(theirs, "small.txt").at(0), "5") << theirs;

    ProgramRun ours = RunProgram({PKUNZIP_PATH, "-v", c.Path("big.zip")}, c.Root(), Environment());
    ASSERT_EQ(ours.Status, 0) << ours.Output;
    std::vector<std::string> row = RowOf(ours.Output, "huge.bin");
    ASSERT_EQ(row.size(), 8u) << ours.Output;
    // Ten digits are more than the column holds: it counts in units of 1024.
    EXPECT_EQ(row[0], std::to_string((Size + 1023) / 1024) + "K");
    EXPECT_EQ(row[1], "Defl");
    EXPECT_EQ(row[2], reference[2]);  // the deflated size
    EXPECT_EQ(row[6], reference[6]);  // the CRC
    EXPECT_EQ(RowOf(ours.Output, "small.txt").at(6), RowOf(theirs, "small.txt").at(6));

    ProgramRun test = RunProgram({PKUNZIP_PATH, "-t", c.Path("big.zip")}, c.Root(), Environment());
    EXPECT_EQ(test.Status, 0) << test.Output;
    EXPECT_NE(test.Output.find("    testing: huge.bin  OK\n"), std::string::npos) << test.Output;
    EXPECT_NE(test.Output.find("    testing: small.txt  OK\n"), std::string::npos) << test.Output;
}

}  // namespace
