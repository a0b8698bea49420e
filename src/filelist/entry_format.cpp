/*
 * Formats directory entries as rows of fixed columns, along with the numbers in them and in the
 * totals. FormatEntry lays out the whole row by byte position. EntryRow adds the tag to it, while
 * DrawnRow takes only its columns after the name and puts a UTF-8 name in front. Both widen the
 * name column in the same way, so the other columns line up.
 */
#include "filelist/entry_format.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/ascii_case.h"
#include "platform/shown_text.h"

std::string TwoDigits(long long n) {
    // The added zero ensures two characters even for one digit; a negative number keeps its sign
    // in them, so -5 gives "-5".
    std::string text = "0" + std::to_string(n);
    return text.substr(text.size() - 2);
}

std::string WithCommas(long long n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    std::string result;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: 1234567 gets one with 6 left
        // and one with 3 left. The test for i keeps 123456 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) result += ',';
        result += digits[i];
    }
    return n < 0 ? "-" + result : result;
}

namespace {
// Where each column of an entry begins, counted from 0.
constexpr std::size_t NameAt = 1, SizeAt = 16, TimeAt = 25, DateAt = 31, AttributesAt = 40;
constexpr std::size_t NameWidth = 12, SizeDigits = 9;

void PutTwoDigits(char* at, long long n) {
    // The remainder of a negative number is negative and would give characters below '0', so these
    // take the slower way. Otherwise 1992 gives 199 % 10 = 9, then 2.
    if (n < 0) {
        std::string text = TwoDigits(n);
        std::copy_n(text.data(), 2, at);
        return;
    }
    at[0] = static_cast<char>('0' + n / 10 % 10);
    at[1] = static_cast<char>('0' + n % 10);
}

void PutAttributeLetters(char* at, std::uint8_t attributes) {
    at[0] = attributes & Attribute::ReadOnly ? 'r' : '-';
    at[1] = attributes & Attribute::Hidden ? 'h' : '-';
    at[2] = attributes & Attribute::System ? 's' : '-';
    at[3] = attributes & Attribute::Archive ? 'a' : '-';
}
}  // namespace

// Written in place into one buffer: a listing formats every file of the
// directory, and building the columns as strings cost as much as the lookups.
// A wider name column moves the other columns right by as much.
std::string FormatEntry(const std::string& displayName, const FileDetails& d, std::size_t nameWidth) {
    nameWidth = std::max(nameWidth, NameWidth);
    std::size_t extra = nameWidth - NameWidth;
    std::string row(EntryWidth + extra, ' ');
    // The column constants stay valid for any width: at a name width of 20, extra is 8 and the
    // size lands at 24. The name itself is written through row, since its start does not move.
    char* text = row.data() + extra;  // the columns after the name, as at 12
    std::size_t nameLength = std::min(displayName.size(), nameWidth);
    for (std::size_t i = 0; i < nameLength; ++i) row[NameAt + i] = AsciiLower(displayName[i]);
    std::array<char, 24> digits;
    char* digitsEnd = std::to_chars(digits.data(), digits.data() + digits.size(), d.Size).ptr;
    std::size_t sizeLength = std::min<std::size_t>(digitsEnd - digits.data(), SizeDigits);
    std::copy_n(digits.data(), sizeLength, text + SizeAt);
    PutTwoDigits(&text[TimeAt], d.Hour);
    text[TimeAt + 2] = ':';
    PutTwoDigits(&text[TimeAt + 3], d.Minute);
    PutTwoDigits(&text[DateAt], d.Month);
    text[DateAt + 2] = '-';
    PutTwoDigits(&text[DateAt + 3], d.Day);
    text[DateAt + 5] = '-';
    PutTwoDigits(&text[DateAt + 6], d.Year);
    PutAttributeLetters(&text[AttributesAt], d.Attributes);
    return row;
}

std::string EntryRow(const FileEntry& entry, std::size_t nameWidth) {
    std::string row = FormatEntry(DisplayName(entry.RealName, nameWidth), entry.Details, nameWidth);
    if (entry.Tagged) row[0] = TagMark;
    return row;
}

std::string DrawnRow(const FileEntry& entry, std::size_t nameWidth) {
    // The same floor as in FormatEntry; without it a narrower width would make the unsigned
    // subtraction wrap round.
    nameWidth = std::max(nameWidth, NameWidth);
    std::size_t extra = nameWidth - NameWidth;
    std::string row = entry.Tagged ? "\u25BA" : " ";
    std::size_t sizeColumnAt = SizeAt - 1 + extra;  // its leading blank
    // The name is fitted by screen columns, as its UTF-8 bytes may outnumber them. At width 12 it
    // fills 1 to 14, and the rest follows from 15.
    row += Shown::Fit(ShownName(entry, static_cast<int>(nameWidth)),
                      static_cast<int>(sizeColumnAt - NameAt));
    // Formatted without a name, this row has one byte for each column, so it can be cut by
    // position.
    row += FormatEntry("", entry.Details, nameWidth).substr(sizeColumnAt);
    return row;
}

// The division drops the remainder before a unit is added: 5000 gives 4096 + 2048 = 6144, an exact
// 4096 gives 6144 too, and an empty file counts 2048.
std::uint64_t OnDiskSize(std::uint64_t size) { return size / 2048 * 2048 + 2048; }
