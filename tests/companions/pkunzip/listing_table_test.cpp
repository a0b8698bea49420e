/*
 * Checks the text of the archive listing: heading, entry rows, totals, and the number and name
 * formatting beneath them. Rows are built from ListedEntry values made by hand, so no archive is
 * read. Some tests compare whole lines and so fix the column positions, while others try extreme
 * sizes and long or hostile names.
 */
#include "companions/pkunzip/listing_table.h"

#include <gtest/gtest.h>

#include <limits>

#include "companions/shared/printable.h"

namespace pkunzip {
namespace {

// A quarter of the length makes the ratio 75% where the division is exact: 4000 gives 1000.
ListedEntry Entry(std::string name, std::uint64_t length) {
    ListedEntry entry;
    entry.Name = std::move(name);
    entry.Length = length;
    entry.Compressed = length / 4;
    entry.Method = "Defl";
    entry.Crc = 0x1a2b3c4d;
    entry.Modified = 1000000000;
    return entry;
}

TEST(PkunzipListingTable, EveryLineFitsEightyColumns) {
    std::vector<std::string> lines = TableHeading();
    // The accented and Japanese names differ in bytes, characters and screen columns, and the
    // largest 64-bit length has far more digits than its column.
    const ListedEntry entries[] = {
        Entry("short.txt", 12),
        Entry("a/rather/deep/directory/tree/with/a/file-name-that-goes-on-and-on-and-on.txt", 4000),
        Entry("élève/ünïcödé/名前/ファイル名前ファイル名前ファイル名前.txt", 1),
        Entry("huge.bin", std::numeric_limits<std::uint64_t>::max()),
    };
    for (const ListedEntry& entry : entries)
        for (const std::string& line : TableRow(entry)) lines.push_back(line);
    for (const std::string& line : TableTotals({std::numeric_limits<std::uint64_t>::max(), 123, 4}))
        lines.push_back(line);
    for (const std::string& line : lines) EXPECT_LE(Columns(line), TableWidth) << line;
}

TEST(PkunzipListingTable, ALongNameGoesOnInItsColumn) {
    std::string name = "a/rather/deep/directory/tree/with/a/file-name-that-goes-on-and-on.txt";
    std::vector<std::string> rows = TableRow(Entry(name, 4000));
    ASSERT_GT(rows.size(), 1u);
    // The name's column is taken from the first row. Later rows must be blank up to it, and the
    // joined pieces must give the name back with nothing lost or added.
    std::size_t column = rows[0].find("a/rather");
    std::string joined = rows[0].substr(column);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].substr(0, column), std::string(column, ' '));
        joined += rows[i].substr(column);
    }
    EXPECT_EQ(joined, name);
    EXPECT_EQ(rows[0].substr(0, column), "     4000 Defl        1000   75% 2001-09-09 01:46 1a2b3c4d  ");
}

TEST(PkunzipListingTable, UnknownColumnsShowADash) {
    // Compressed, Crc and Modified are left unset: size, ratio and CRC become dashes, while the
    // date stays blank.
    ListedEntry entry;
    entry.Name = "in.tar";
    entry.Length = 10;
    entry.Method = "gzip";
    std::vector<std::string> rows = TableRow(entry);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], "       10 gzip           -     -                         -  in.tar");
}

TEST(PkunzipListingTable, TotalsSumTheColumns) {
    std::vector<std::string> lines = TableTotals({3000, 1000, 2});
    ASSERT_EQ(lines.size(), 2u);
    // 2000 of 3000 saved is 66.7%, rounded to 67%.
    EXPECT_EQ(lines[1], "     3000             1000   67%                            2 files");
}

TEST(PkunzipListingTable, CountsAndRatios) {
    EXPECT_EQ(Count(999999999, 9), "999999999");
    // Ten digits do not fit in nine, so the count goes to units of 1024: 976562.5, rounded up.
    EXPECT_EQ(Count(1000000000, 9), "976563K");
    EXPECT_LE(Count(std::numeric_limits<std::uint64_t>::max(), 9).size(), 9u);
    EXPECT_EQ(Ratio(100, 25), "75%");
    EXPECT_EQ(Ratio(0, 0), "0%");
    EXPECT_EQ(Ratio(1000, 1000), "0%");
    EXPECT_EQ(Ratio(3, 4), "-33%");
    // Growth from 10 to 30 would be -200%, but the ratio stops at -99%.
    EXPECT_EQ(Ratio(10, 30), "-99%");
}

TEST(PkunzipListingTable, NamesCannotReachTheTerminal) {
    EXPECT_EQ(Printable("a\x1b[31mb\r\n"), "a?[31mb??");
    EXPECT_EQ(Printable("caf\xc3\xa9"), "caf\xc3\xa9");
    EXPECT_EQ(Printable("\xff\xc3"), "??");
    // The literal is split because \x9b would otherwise take the 2 as another hex digit. C2 9B is
    // a valid two-byte control character and gives one question mark.
    EXPECT_EQ(Printable("x\xc2\x9b"
                        "2J"),
              "x?2J");
    // This encodes a surrogate, which UTF-8 does not allow, so each of the three bytes is
    // replaced.
    EXPECT_EQ(Printable("\xed\xa0\x80"), "???");
}

}  // namespace
}  // namespace pkunzip
