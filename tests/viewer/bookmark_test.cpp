#include <gtest/gtest.h>

#include <string>

#include "../support/drive.h"
#include "viewer/bookmark.h"

namespace {

TEST(BookmarkField, NumberAndField) {
    struct Case {
        std::string bytes;
        std::int64_t number;
        bool field;
        bool holds;
    } cases[] = {
        {"12   ", 12, true, true},   {"  1 2", 12, true, true},  {"     ", 0, true, false},
        {"0    ", 0, true, false},   {"00007", 7, true, true},   {"-3   ", -3, false, false},
        {"abc  ", 0, false, false},  {"1a2  ", 1, false, false}, {"99999", 99999, true, true},
        {"12\n  ", 12, false, false}, {"1234", 1234, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BookmarkNumber(c.bytes), c.number) << '"' << c.bytes << '"';
        EXPECT_EQ(IsBookmarkField(c.bytes), c.field) << '"' << c.bytes << '"';
        EXPECT_EQ(HoldsBookmark(c.bytes), c.holds) << '"' << c.bytes << '"';
    }
}

TEST(BookmarkField, ReadGivesBlanksForShortOrMissingFiles) {
    Drive drive;
    drive.Write("short.txt", "12");
    drive.Write("long.txt", "39   text\n");
    EXPECT_EQ(ReadBookmarkField(drive.Path("short.txt")), "     ");
    EXPECT_EQ(ReadBookmarkField(drive.Path("missing.txt")), "     ");
    EXPECT_EQ(ReadBookmarkField(drive.Path("long.txt")), "39   ");
}

TEST(BookmarkOffset, CountsLinesAsTheWindowShowsThem) {
    Drive drive;
    drive.Write("lf.txt", "aa\nbbb\ncccc\n");
    drive.Write("crlf.txt", "aa\r\nbbb\r\ncccc\r\n");
    struct Case {
        const char* file;
        std::int64_t lines;
        std::int64_t offset;
    } cases[] = {
        {"lf.txt", 1, 3},   {"lf.txt", 2, 7},   {"lf.txt", 3, 12},    {"lf.txt", 4, 12},
        {"lf.txt", 0, 12},  {"lf.txt", -2, 12}, {"crlf.txt", 1, 4},   {"crlf.txt", 2, 9},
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
    for (int i = 0; i < 25000; ++i) at = text.find('\n', at) + 1;
    EXPECT_EQ(BookmarkOffset(drive.Path("f.txt"), 25000), static_cast<std::int64_t>(at));
}

TEST(StoreBookmark, WritesTheFiveBytesOnly) {
    Drive drive;
    std::string rest = "\nsome text\x01\xff\n";
    drive.Write("f.txt", "     " + rest);
    EXPECT_EQ(StoreBookmark(drive.Path("f.txt"), 39), BookmarkStore::Stored);
    EXPECT_EQ(drive.Read("f.txt"), "39   " + rest);
    EXPECT_EQ(StoreBookmark(drive.Path("f.txt"), 99999), BookmarkStore::Stored);
    EXPECT_EQ(drive.Read("f.txt"), "99999" + rest);
    EXPECT_EQ(StoreBookmark(drive.Path("f.txt"), 0), BookmarkStore::Stored);
    EXPECT_EQ(drive.Read("f.txt"), "0    " + rest);
}

TEST(StoreBookmark, RefusesWhatWouldOverwriteOtherContent) {
    Drive drive;
    struct Case {
        const char* name;
        std::string content;
        std::int64_t lines;
        BookmarkStore result;
    } cases[] = {
        {"text in the first bytes", "hello world\n", 3, BookmarkStore::NoField},
        {"a line feed inside the field", "12\n  rest\n", 3, BookmarkStore::NoField},
        {"a file shorter than the field", "12", 3, BookmarkStore::NoField},
        {"an empty file", "", 3, BookmarkStore::NoField},
        {"a number of six digits", "     \n", 100000, BookmarkStore::TooLarge},
    };
    for (const Case& c : cases) {
        drive.Write("f.txt", c.content);
        EXPECT_EQ(StoreBookmark(drive.Path("f.txt"), c.lines), c.result) << c.name;
        EXPECT_EQ(drive.Read("f.txt"), c.content) << c.name;
    }
    EXPECT_EQ(StoreBookmark(drive.Path("missing.txt"), 3), BookmarkStore::NotWritable);
    EXPECT_FALSE(drive.Exists("missing.txt"));
}

}  // namespace
