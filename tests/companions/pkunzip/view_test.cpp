// -v: the contents as a table of 80 columns, for zip against Info-ZIP's own
// account of the same archive.

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "companions/shared/printable.h"
#include "crafted_archive.h"
#include "pkunzip_harness.h"

namespace pkunzip_test {
namespace {

// Kept as the text that was printed, so two listings are compared without parsing numbers or
// dates.
struct Row {
    std::string Length, Method, Size, Ratio, Date, Time, Crc;
};

// Table rows by name: eight blank-separated columns, the name last, going
// on in lines that leave the other columns blank.
std::map<std::string, Row> RowsByName(const std::string& listing) {
    // The first line of dashes opens the table and the next one closes it, which leaves out the
    // headings above and the totals below.
    std::map<std::string, Row> rows;
    bool inTable = false;
    std::string name;
    Row row;
    // A name may go on in later lines, so a row is stored only when the next row or the closing
    // dashes show that it is complete. Clearing the name keeps it from being stored twice.
    auto keep = [&] {
        if (!name.empty()) rows[name] = row;
        name.clear();
    };
    for (const std::string& line : Lines(listing)) {
        if (line.rfind("------", 0) == 0) {
            keep();
            inTable = !inTable;
            continue;
        }
        if (!inTable) continue;
        // Forty leading blanks mark a line that only continues the name. Its text is joined on
        // without a separator, just as the name was broken.
        if (line.rfind(std::string(40, ' '), 0) == 0) {
            name += line.substr(line.find_first_not_of(' '));
            continue;
        }
        keep();
        std::istringstream words(line);
        // Reading stops at a blank, so this suits only names without blanks, as in these tests.
        words >> row.Length >> row.Method >> row.Size >> row.Ratio >> row.Date >> row.Time >> row.Crc >>
            name;
    }
    return rows;
}

// Four files with known lengths: 6, 30005, 0 and 20000 bytes. With the entry for src itself, zip
// -r stores five entries.
void MakeTree(const TempDir& dir) {
    dir.Write("src/small.txt", "hello\n");
    dir.Write("src/text.txt", std::string(30000, 'x') + "tail\n");
    dir.Write("src/empty.txt", "");
    std::string noise;
    // The bytes repeat after 251, so unlike true noise this still compresses.
    for (int i = 0; i < 20000; ++i) noise += static_cast<char>((i * 7919) % 251);
    dir.Write("src/noise.bin", noise);
}

TEST(PkunzipView, ZipRowsAgreeWithInfoZip) {
    // The same tree deflated, with Zip64 records forced by -fz, and stored without compression by
    // -0.
    for (const char* make : {"zip -qr a.zip src", "zip -qr -fz a.zip src", "zip -qr0 a.zip src"}) {
        SCOPED_TRACE(make);
        TempDir dir;
        MakeTree(dir);
        Shell(dir.Root(), make);
        // The option is given here as "/V" after the archive, elsewhere as "-v" before it; both
        // forms have to work.
        RunResult ours = Pkunzip({"a.zip", "/V"}, In(dir.Root()));
        RunResult theirs = RunProgram({"/usr/bin/unzip", "-v", "a.zip"}, In(dir.Root()));
        ASSERT_EQ(ours.Status, 0) << ours.Err;
        ASSERT_EQ(theirs.Status, 0) << theirs.Err;
        std::map<std::string, Row> mine = RowsByName(ours.Out);
        std::map<std::string, Row> reference = RowsByName(theirs.Out);
        ASSERT_EQ(mine.size(), 5u) << ours.Out;
        ASSERT_EQ(mine.size(), reference.size()) << theirs.Out;
        for (const auto& [name, row] : mine) {
            // Checked first, since `at` would throw on a missing name.
            ASSERT_TRUE(reference.contains(name)) << name;
            const Row& expected = reference.at(name);
            // Method and Ratio are left out: these two columns need not read as they do in unzip.
            EXPECT_EQ(row.Length, expected.Length) << name;
            EXPECT_EQ(row.Size, expected.Size) << name;
            EXPECT_EQ(row.Crc, expected.Crc) << name;
            EXPECT_EQ(row.Date, expected.Date) << name;
            EXPECT_EQ(row.Time, expected.Time) << name;
        }
    }
}

// Zip64 end records whose classic fields still hold the counts, and a count
// of 65,535 that is no mark of a Zip64 record.
TEST(PkunzipView, Zip64AndFullCountsAreReadAsUnzipReadsThem) {
    struct Case {
        std::string Name, Make;  // makes a.zip
        std::string Entry;       // one entry to compare with unzip
        std::size_t Entries;
    };
    // zip names an entry read from a pipe "-". In the second case the numbers start at 0, so the
    // last of the 65,535 names is "f65534". That count is the highest a 16-bit field can hold.
    const Case cases[] = {
        {"zip from a pipe", "seq 1 2000 | zip -q a.zip -", "-", 1},
        {"65,535 entries",
         "python3 -c 'import zipfile\nwith zipfile.ZipFile(\"a.zip\", \"w\", zipfile.ZIP_DEFLATED) as "
         "z:\n"
         "    for i in range(65535): z.writestr(\"f%05d\" % i, \"entry %d\\n\" % i * 3)'",
         "f65534", 65535},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        Shell(dir.Root(), c.Make);
        RunResult ours = Pkunzip({"-v", "a.zip"}, In(dir.Root()));
        RunResult theirs = RunProgram({"/usr/bin/unzip", "-v", "a.zip"}, In(dir.Root()));
        ASSERT_EQ(ours.Status, 0) << ours.Err;
        std::map<std::string, Row> mine = RowsByName(ours.Out);
        std::map<std::string, Row> reference = RowsByName(theirs.Out);
        // The map holds each name once, so the count is right only if every name was read whole
        // and distinct.
        EXPECT_EQ(mine.size(), c.Entries);
        // The message is cut short because the listing may run to 65,535 rows.
        ASSERT_TRUE(mine.contains(c.Entry) && reference.contains(c.Entry)) << ours.Out.substr(0, 1000);
        const Row& row = mine.at(c.Entry);
        EXPECT_EQ(row.Method, "Defl");
        EXPECT_EQ(row.Length, reference.at(c.Entry).Length);
        EXPECT_EQ(row.Size, reference.at(c.Entry).Size);
        EXPECT_EQ(row.Crc, reference.at(c.Entry).Crc);
        // The blank in front keeps a count of 1 from matching the end of 11, and "file" without an
        // "s" fits both one file and many.
        EXPECT_NE(Lines(ours.Out).back().find(" " + std::to_string(c.Entries) + " file"),
                  std::string::npos)
            << Lines(ours.Out).back();
    }
}

TEST(PkunzipView, TheTableFitsEightyColumnsWithTotals) {
    TempDir dir;
    MakeTree(dir);
    // Too long to fit beside the other seven columns, so the name must run on in further lines,
    // which RowsByName joins again.
    dir.Write("src/a/directory/path/long/enough/to/need/a/second/line/and/more/file.txt", "deep\n");
    Shell(dir.Root(), "zip -qr a.zip src && tar czf a.tgz src");
    for (const char* archive : {"a.zip", "a.tgz"}) {
        SCOPED_TRACE(archive);
        RunResult run = Pkunzip({"-v", archive}, In(dir.Root()));
        ASSERT_EQ(run.Status, 0) << run.Err;
        std::vector<std::string> lines = Lines(run.Out);
        for (const std::string& line : lines) EXPECT_LE(Columns(line), 80u) << line;
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[0], std::string("Archive:  ") + archive);
        EXPECT_EQ(lines[1].substr(0, 17), "   Length Method ");
        std::map<std::string, Row> rows = RowsByName(run.Out);
        // 30000 times "x" and the five bytes of "tail\n".
        EXPECT_EQ(rows.at("src/text.txt").Length, "30005");
        EXPECT_EQ(rows.at("src/small.txt").Length, "6");
        EXPECT_EQ(
            rows.at("src/a/directory/path/long/enough/to/need/a/second/line/and/more/file.txt").Length,
            "5")
            << run.Out;
        // Totals: the lengths added up, and every entry counted.
        std::istringstream totals(lines.back());
        std::string length;
        totals >> length;
        // 50016 in all; the directories add nothing to it.
        EXPECT_EQ(length, std::to_string(6 + 30005 + 0 + 20000 + 5)) << lines.back();
        // Directories count as files here. The listing gives 5 files and 12 directories below src,
        // and the 1 added is src itself, so 18 are expected.
        EXPECT_NE(lines.back().find(std::to_string(dir.Listing("src").size() + 1) + " files"),
                  std::string::npos)
            << lines.back();
    }
}

TEST(PkunzipView, NamesListOnlyTheirEntries) {
    TempDir dir;
    MakeTree(dir);
    Shell(dir.Root(), "zip -qr a.zip src");
    // The "." takes the place of the target directory, so that the next argument is read as the
    // name of an entry. Its capitals must still find "src/small.txt".
    RunResult run = Pkunzip({"-v", "a.zip", ".", "SRC/SMALL.TXT"}, In(dir.Root()));
    EXPECT_EQ(run.Status, 0) << run.Err;
    std::map<std::string, Row> rows = RowsByName(run.Out);
    ASSERT_EQ(rows.size(), 1u) << run.Out;
    EXPECT_TRUE(rows.contains("src/small.txt"));
    EXPECT_NE(Lines(run.Out).back().find(" 1 file"), std::string::npos) << run.Out;
}

// TROV's V command: the listing goes to PKTMP.LST through the shell.
TEST(PkunzipView, TrovsCommandLineFillsTheListFile) {
    TempDir dir;
    MakeTree(dir);
    Shell(dir.Root(), "zip -qr a.zip src");
    std::string path = std::string(PKUNZIP_PATH);
    // The program's own directory goes to the front of PATH, so the shell finds PKUNZIP by its
    // bare name, as the command line gives it.
    std::string companions = path.substr(0, path.rfind('/'));
    Shell(dir.Root(), "PATH=" + companions + ":$PATH; PKUNZIP a.zip /V > PKTMP.LST");
    std::string listing = dir.Read("PKTMP.LST");
    std::vector<std::string> lines = Lines(listing);
    // Guards lines[0] below, which must not be read from an empty list.
    ASSERT_FALSE(lines.empty()) << "PKTMP.LST is empty";
    EXPECT_EQ(lines[0], "Archive:  a.zip");
    std::map<std::string, Row> rows = RowsByName(listing);
    ASSERT_TRUE(rows.contains("src/text.txt")) << listing;
    EXPECT_EQ(rows.at("src/text.txt").Length, "30005");
}

TEST(PkunzipView, TarKeepsNoSizesPerEntryButTheArchiveHasOne) {
    TempDir dir;
    WriteCraftedArchive(dir.Path("a.tar"), Format::Tar,
                        {File("f.txt", "12345"), SymbolicLink("l", "f.txt"), HardLink("h", "f.txt")});
    RunResult run = Pkunzip({"-v", "a.tar"}, In(dir.Root()));
    EXPECT_EQ(run.Status, 0) << run.Err;
    // A symbolic link is shown with "->" and a hard link with "=>", each followed by the name it
    // leads to.
    EXPECT_NE(run.Out.find("  l -> f.txt\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("  h => f.txt\n"), std::string::npos) << run.Out;
    std::map<std::string, Row> rows = RowsByName(run.Out);
    EXPECT_EQ(rows.at("f.txt").Size, "-");
    EXPECT_EQ(rows.at("f.txt").Crc, "-");
    // The totals line starts with the summed length and then the size. With no sizes for single
    // entries, that is the size of the archive file itself.
    std::istringstream totals(Lines(run.Out).back());
    std::string length, size;
    totals >> length >> size;
    EXPECT_EQ(size, std::to_string(dir.Info("a.tar").st_size));
}

}  // namespace
}  // namespace pkunzip_test
