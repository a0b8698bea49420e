#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The bookmark kept in a viewed file's first five bytes: a line count as
// decimal digits, left-aligned and padded with blanks.
constexpr std::size_t BookmarkFieldSize = 5;

// True when each of the bytes is a digit or a blank (five of them).
bool IsBookmarkField(std::string_view bytes);
// The number the bytes give: blanks skipped, a leading minus, digits in
// order; reading stops at anything else; 0 when no digit comes first.
std::int64_t BookmarkNumber(std::string_view bytes);
// A field that holds a bookmark: digits or blanks, and a number of at least 1.
bool HoldsBookmark(std::string_view bytes);

// The first five bytes of the file, or five blanks when it cannot be opened
// for writing or is shorter than the field.
std::string ReadBookmarkField(const std::string& hostPath);
// The offset of the start of the line after the first `lines` lines; the
// file's length when it has fewer lines or `lines` is below 1.
std::int64_t BookmarkOffset(const std::string& hostPath, std::int64_t lines);

enum class BookmarkStore { Stored, NoField, TooLarge, NotWritable };
// Writes the number into the field, touching those five bytes only, and only
// when the file's first five bytes still form a field.
BookmarkStore StoreBookmark(const std::string& hostPath, std::int64_t lines);
