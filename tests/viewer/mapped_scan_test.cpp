#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "drive.h"
#include "platform/mapped_file.h"
#include "platform/open_file.h"
#include "viewer/line_feed_slices.h"
#include "viewer/scan_file.h"

namespace {

constexpr std::size_t MiB = 1 << 20;

// A file another program shortens while it is open and mapped: the pages
// past its new end are gone, and reading them raises SIGBUS.
struct ShortenedFile {
    ShortenedFile(const Drive& drive, const std::string& content, std::size_t shortenedTo)
        : path(drive.Path("f.txt")), length(static_cast<std::int64_t>(content.size())) {
        drive.Write("f.txt", content);
        EXPECT_EQ(file.Open(path, OpenFile::Mode::Read), 0);
        EXPECT_EQ(map.Map(file, content.size()), 0);
        EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(shortenedTo)), 0);
    }
    std::string path;
    std::int64_t length;
    OpenFile file;
    MappedFile map;
};

TEST(MappedFile, AScanThatReadsPastTheShortenedEndIsAbandoned) {
    Drive drive;
    ShortenedFile f(drive, std::string(3 * 4096, 'x'), 100);
    const char* bytes = f.map.Data();
    char seen = 0;
    EXPECT_TRUE(ScanMapped(f.map, [&] { seen = bytes[50]; }));
    EXPECT_EQ(seen, 'x');
    bool finished = false;
    EXPECT_FALSE(ScanMapped(f.map, [&] {
        seen = bytes[2 * 4096];
        finished = true;
    }));
    EXPECT_FALSE(finished);
    EXPECT_TRUE(ScanMapped(f.map, [&] { seen = bytes[99]; })) << "and the next scan runs as before";
}

TEST(MappedFileDeathTest, AFaultOutsideAScanStillEndsTheProgram) {
    Drive drive;
    ShortenedFile f(drive, std::string(3 * 4096, 'x'), 100);
    const volatile char* bytes = f.map.Data();
    // The handler is in place once a scan has run.
    EXPECT_TRUE(ScanMapped(f.map, [] {}));
    EXPECT_DEATH({ [[maybe_unused]] char c = bytes[2 * 4096]; }, "");
}

// The length was taken before the file was shortened, as when another
// program shortens it during the search; each plan cuts the stretch
// differently, two or more workers, mapped and read.
const SlicePlan ShortenedPlans[] = {
    {16 << 20, 256 << 10, 1, true, 2 << 20},
    {65536, 4096, 2, true, 8192},
    {65536, 4096, 4, true, 4096},
    {65536, 4096, 3, false, 4096},
};

TEST(ScanFile, AFileShortenedDuringTheSearchEndsItWithoutAMatch) {
    Drive drive;
    std::string content(3 * MiB, '.');
    content.replace(2 * MiB + 5000, 6, "needle");
    for (const SlicePlan& plan : ShortenedPlans) {
        ShortenedFile f(drive, content, MiB + 100);
        EXPECT_EQ(ScanOpenFile(f.file, f.length, "needle", 1, plan), 0) << plan.Workers << " workers";
    }
}

TEST(ScanFile, AMatchBeforeTheShortenedEndIsStillFound) {
    Drive drive;
    std::string content(3 * MiB, '.');
    content.replace(300000, 6, "needle");
    content.replace(2 * MiB + 5000, 6, "needle");
    for (const SlicePlan& plan : ShortenedPlans) {
        ShortenedFile f(drive, content, MiB + 100);
        EXPECT_EQ(ScanOpenFile(f.file, f.length, "NEEDLE", 1, plan), 300001)
            << plan.Workers << " workers";
    }
}

TEST(LineFeedSlices, AFileShortenedDuringTheCountGivesNothing) {
    Drive drive;
    std::string content(3 * MiB, 'x');
    for (std::size_t at = 0; at < content.size(); at += 1000) content[at] = '\n';
    for (const SlicePlan& plan : ShortenedPlans) {
        ShortenedFile f(drive, content, MiB + 100);
        EXPECT_FALSE(CountLineFeedsInSlices(f.file, 0, f.length, plan).has_value());
        EXPECT_FALSE(FindLineFeedInSlices(f.file, 0, f.length, 2500, plan).has_value());
        // In a slice that was counted whole.
        if (plan.SliceSize < static_cast<std::int64_t>(MiB)) {
            EXPECT_EQ(FindLineFeedInSlices(f.file, 0, f.length, 3, plan), 2001)
                << "a line feed before the shortened end is still found";
        }
    }
}

}  // namespace
