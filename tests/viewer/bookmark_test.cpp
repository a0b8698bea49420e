/*
 * Checks that BookmarkOffset turns a number of lines into the byte offset where the next line
 * starts.
 */
#include <gtest/gtest.h>

#include <string>

#include "drive.h"
#include "viewer/bookmark.h"

namespace {

// With LF the lines end at 3, 7 and 12; CR LF adds a byte to each. A count past the last line,
// zero or below gives the end of the file, 12.
TEST(BookmarkOffset, CountsLinesAsTheWindowShowsThem) {
    Drive drive;
    drive.Write("lf.txt", "aa\nbbb\ncccc\n");
    drive.Write("crlf.txt", "aa\r\nbbb\r\ncccc\r\n");
    struct Case {
        const char* file;
        std::int64_t lines;
        std::int64_t offset;
    } cases[] = {
        {"lf.txt", 1, 3},  {"lf.txt", 2, 7},   {"lf.txt", 3, 12},  {"lf.txt", 4, 12},
        {"lf.txt", 0, 12}, {"lf.txt", -2, 12}, {"crlf.txt", 1, 4}, {"crlf.txt", 2, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BookmarkOffset(drive.Path(c.file), c.lines), c.offset) << c.file << " " << c.lines;
}

TEST(BookmarkOffset, CountsAcrossBlocks) {
    Drive drive;
    std::string text;
    for (int i = 0; i < 30000; ++i) text += "line " + std::to_string(i) + "\n";
    drive.Write("f.txt", text);
    std::size_t at = 0;
    // Steps past 25000 line feeds one by one to get the expected offset.
    for (int i = 0; i < 25000; ++i) at = text.find('\n', at) + 1;
    EXPECT_EQ(BookmarkOffset(drive.Path("f.txt"), 25000), static_cast<std::int64_t>(at));
}

}  // namespace
