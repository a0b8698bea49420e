/*
 * Checks the text form of the bookmark list: what EncodeBookmarks writes, DecodeBookmarks must
 * give back, whatever bytes the paths hold. An entry is a line of numbers ending in the length of
 * the path, then the path itself and a line feed. The second test hands the decoder spoilt text
 * and counts the entries it still returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/bookmark_list.h"

namespace {
using namespace std::string_literals;

// Tests with several entries pass another inode for the later ones, so that a mix-up of identities
// shows.
BookmarkEntry Entry(std::string path, std::int64_t lines, std::uint64_t inode = 7) {
    return {std::move(path), {64769, inode, 1234, 1700000000123456789, -5}, lines};
}

void ExpectSame(const std::vector<BookmarkEntry>& got, const std::vector<BookmarkEntry>& want) {
    // The sizes must agree before the loop indexes got. A failed ASSERT leaves this helper but not
    // the test that called it.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].RealPath, want[i].RealPath) << i;
        EXPECT_EQ(got[i].Identity, want[i].Identity) << i;
        EXPECT_EQ(got[i].Lines, want[i].Lines) << i;
    }
}

TEST(BookmarkList, PathsOfAnyByteComeBackWhole) {
    std::vector<BookmarkEntry> entries = {
        Entry("/home/ann/notes.txt", 39),
        // A line feed followed by what looks like the next entry.
        Entry("/tmp/a\n3 1 2 3 4 5 6\n/tmp/b", 12, 8),
        Entry("/tmp/ blanks \t and \r and \x01\x7f\xff\xfe", 100007, 9),
        Entry(std::string("/") + std::string(4000, 'x'), 1, 10),
    };
    // The second path is 27 bytes long with its two line feeds, so the decoder has to go by the
    // length and not look for the end of a line.
    std::string text = EncodeBookmarks(entries);
    EXPECT_TRUE(
        text.starts_with("trov bookmarks 1\n39 64769 7 1234 1700000000123456789 -5 19\n"
                         "/home/ann/notes.txt\n"))
        << text;
    ExpectSame(DecodeBookmarks(text), entries);
    ExpectSame(DecodeBookmarks(EncodeBookmarks({})), {});
}

// A store cut short or spoilt keeps the entries before the fault and no more.
TEST(BookmarkList, ReadingStopsAtTheFirstUnsoundEntry) {
    const std::string header = "trov bookmarks 1\n";
    // Three lines, five numbers of identity, and 6 for the length of "/a/b.t". The cases below
    // change one thing at a time in this form.
    const std::string good = "3 1 2 3 4 5 6\n/a/b.t\n";
    struct Case {
        const char* why;
        std::string text;
        std::size_t entries;
    } cases[] = {
        {"whole", header + good + good, 2},
        {"another format", "trov bookmarks 2\n" + good, 0},
        {"no header", good, 0},
        {"empty", "", 0},
        {"the path cut short", header + good + "3 1 2 3 4 5 6\n/a/b", 1},
        {"a length too long", header + good + "3 1 2 3 4 5 7\n/a/b.t\n", 1},
        {"a length too short", header + good + "3 1 2 3 4 5 5\n/a/b.t\n", 1},
        {"an empty path", header + good + "3 1 2 3 4 5 0\n\n", 1},
        {"a relative path", header + "3 1 2 3 4 5 5\na/b.t\n" + good, 0},
        {"a zero byte in the path", header + "3 1 2 3 4 5 6\n/a\0b.t\n"s + good, 0},
        {"no lines above", header + "0 1 2 3 4 5 6\n/a/b.t\n" + good, 0},
        {"a negative size", header + "3 1 2 -3 4 5 6\n/a/b.t\n", 0},
        {"a number missing", header + "3 1 2 3 4 6\n/a/b.t\n", 0},
        {"two blanks", header + "3 1  2 3 4 5 6\n/a/b.t\n", 0},
        {"a number too big", header + "3 1 2 3 99999999999999999999 5 6\n/a/b.t\n", 0},
        {"the last line feed missing", header + good + "3 1 2 3 4 5 6\n/a/b.t", 1},
        {"garbage after", header + good + "rubbish", 1},
    };
    // Where a sound entry follows the spoilt one, 0 is expected: the decoder does not skip ahead
    // to find it. The case with a zero byte has the right length, 6, so it is the byte itself that
    // is refused; its literal is a std::string because a plain one would end at that byte.
    for (const Case& c : cases) EXPECT_EQ(DecodeBookmarks(c.text).size(), c.entries) << c.why;
}

}  // namespace
