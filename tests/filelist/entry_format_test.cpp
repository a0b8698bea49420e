/*
 * Fixes the text of one list row and of the helpers around it, with file facts made up in memory.
 * A row is 44 characters with its parts at set offsets from 0: tag 0, name 1, size column 15, time
 * 25, date 31, attributes 40. The tests cut rows at these offsets, so a change to one column's
 * width shows up in several of them.
 */
#include <gtest/gtest.h>

#include "filelist/entry_format.h"

namespace {
// The date stays June 30 and the time 14:05 unless a test sets its own.
FileDetails Details(std::uint64_t size, int year, std::uint8_t attributes = Attribute::Archive) {
    FileDetails d;
    d.Year = year;
    d.Month = 6;
    d.Day = 30;
    d.Hour = 14;
    d.Minute = 5;
    d.Size = size;
    d.Attributes = attributes;
    return d;
}
}  // namespace

TEST(EntryFormat, TheExampleEntry) {
    EXPECT_EQ(FormatEntry("readme.txt", Details(1234, 1992)),
              " readme.txt     1234     14:05 06-30-92 ---a");
}

TEST(EntryFormat, SizesOfOneToTenDigitsKeepTheColumns) {
    std::uint64_t size = 1;
    // The comma raises digits before size uses it, so size runs 1, 12, 123 and ends at 1234567890.
    for (int digits = 1; digits <= 10; ++digits, size = size * 10 + digits % 10) {
        std::string entry = FormatEntry("a", Details(size, 2000));
        ASSERT_EQ(entry.size(), 44u) << digits;
        std::string sizeColumn = entry.substr(15, 10);
        std::string expected = " " + std::to_string(size);
        // Nine digits fill the column behind its blank. Of ten the last is cut, which leaves "
        // 123456789", and the time stays in its place.
        expected = expected.substr(0, 10);
        expected.resize(10, ' ');
        EXPECT_EQ(sizeColumn, expected) << digits;
        EXPECT_EQ(entry.substr(25, 6), "14:05 ") << digits;
    }
}

TEST(EntryFormat, YearsAndTimes) {
    struct Case {
        int year, hour, minute;
        const char* timeDate;
    };
    // Only the last two digits of the year show, so 2107 reads as 07.
    const Case cases[] = {
        {2000, 9, 5, "09:05 06-30-00 "},   {1992, 0, 0, "00:00 06-30-92 "},
        {2079, 23, 59, "23:59 06-30-79 "}, {2107, 12, 30, "12:30 06-30-07 "},
        {1970, 1, 1, "01:01 06-30-70 "},
    };
    for (const Case& c : cases) {
        FileDetails d = Details(1, c.year);
        d.Hour = c.hour;
        d.Minute = c.minute;
        EXPECT_EQ(FormatEntry("x", d).substr(25, 15), c.timeDate) << c.year;
    }
}

TEST(EntryFormat, AttributeLetters) {
    using namespace Attribute;
    struct Case {
        std::uint8_t bits;
        const char* letters;
    };
    // The letters have fixed places in the order r, h, s, a; an unset one leaves a dash in its own
    // place.
    const Case cases[] = {
        {ReadOnly | Hidden, "rh--"},
        {Archive, "---a"},
        {0, "----"},
        {ReadOnly | Hidden | System | Archive, "rhsa"},
        {System, "--s-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatEntry("x", Details(0, 2000, c.bits)).substr(40), c.letters);
}

TEST(EntryFormat, NamesAreLowerCaseAndPaddedToFourteen) {
    EXPECT_EQ(FormatEntry("README.TXT", Details(1, 2000)).substr(0, 16), " readme.txt     ");
    EXPECT_EQ(FormatEntry("averylo~.mar", Details(1, 2000)).substr(0, 16), " averylo~.mar   ");
    // A shown name is never longer than 12; a longer one still keeps the columns.
    EXPECT_EQ(FormatEntry("abcdefghijklmnop", Details(1, 2000)).substr(0, 16), " abcdefghijkl   ");
    // 0x82 is a letter of code page 437; changing to lower case must leave such bytes alone.
    EXPECT_EQ(FormatEntry("\x82t\x82", Details(1, 2000)).substr(1, 3), "\x82t\x82");
}

TEST(EntryFormat, TwoDigitsAndCommas) {
    EXPECT_EQ(TwoDigits(5), "05");
    EXPECT_EQ(TwoDigits(12), "12");
    EXPECT_EQ(TwoDigits(1992), "92");
    EXPECT_EQ(TwoDigits(2000), "00");
    struct Case {
        long long n;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},          {999, "999"},
        {1000, "1,000"},   {1000000, "1,000,000"},
        {2148, "2,148"},   {12345678901LL, "12,345,678,901"},
        {-1234, "-1,234"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithCommas(c.n), c.text);
}

// The result is size / 2048 + 1 units: 2047 bytes take one, 2048 take two and 4096 three, so an
// exact multiple counts one unit more.
TEST(EntryFormat, OnDiskUnits) {
    EXPECT_EQ(OnDiskSize(0), 2048u);
    EXPECT_EQ(OnDiskSize(100), 2048u);
    EXPECT_EQ(OnDiskSize(2047), 2048u);
    EXPECT_EQ(OnDiskSize(2048), 4096u);
    EXPECT_EQ(OnDiskSize(4096), 6144u);
}

// An entry keeps facts; its row, its shown name and its list file field are
// all made from the same real name, and the tag shows in column 1 alone.
TEST(EntryRow, TheTagShowsInColumnOneAndTheNameInTwoToThirteen) {
    struct Case {
        const char* realName;
        const char* field;
    };
    // A long name keeps seven characters, a "~" and three of its extension. The two UTF-8 bytes
    // \xC3\xA9 become the single byte \x82, so the field is 12 bytes as well as 12 columns.
    const Case cases[] = {
        {"README.TXT", "readme.txt  "},
        {"averylongname.markdown", "averylo~.mar"},
        {"caf\xC3\xA9.TXT", "caf\x82.txt    "},
        {"trailing ", "trailing    "},
        {"x", "x           "},
    };
    for (const Case& c : cases) {
        FileEntry entry{c.realName, Details(1234, 1992)};
        std::string untagged = EntryRow(entry);
        entry.Tagged = true;
        std::string tagged = EntryRow(entry);
        ASSERT_EQ(tagged.size(), static_cast<std::size_t>(EntryWidth)) << c.realName;
        EXPECT_EQ(untagged[0], ' ') << c.realName;
        EXPECT_EQ(tagged[0], TagMark) << c.realName;
        EXPECT_EQ(tagged.substr(1), untagged.substr(1)) << c.realName;
        EXPECT_EQ(tagged.substr(1, 12), c.field) << c.realName;
        EXPECT_EQ(NameField(entry), c.field) << c.realName;
        std::string trimmed(c.field);
        // A blank at the end of a real name cannot be told from padding, so "trailing " comes back
        // as "trailing".
        trimmed.erase(trimmed.find_last_not_of(' ') + 1);
        EXPECT_EQ(EntryName(entry), trimmed) << c.realName;
        // Behind the name the row depends on the details alone, so a row made for "x" serves for
        // every case.
        EXPECT_EQ(tagged.substr(13), FormatEntry("x", Details(1234, 1992)).substr(13)) << c.realName;
    }
}
