#include "viewer/bookmark.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/open_file.h"
#include "viewer/byte_scan.h"
#include "viewer/line_feed_slices.h"

namespace {

constexpr std::size_t CountBlock = 65536;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The first five bytes, fewer for a shorter file, none on a read error.
std::string ReadField(const OpenFile& file) {
    std::string bytes(BookmarkFieldSize, ' ');
    std::size_t got = 0;
    if (file.ReadAt(0, bytes.data(), bytes.size(), got) != 0) got = 0;
    bytes.resize(got);
    return bytes;
}

}  // namespace

bool IsBookmarkField(std::string_view bytes) {
    return bytes.size() == BookmarkFieldSize &&
           std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == ' ' || IsDigit(c); });
}

std::int64_t BookmarkNumber(std::string_view bytes) {
    std::size_t i = bytes.find_first_not_of(' ');
    if (i == std::string_view::npos) return 0;
    bool negative = bytes[i] == '-';
    if (negative) ++i;
    std::int64_t value = 0;
    for (; i < bytes.size(); ++i) {
        if (IsDigit(bytes[i])) value = value * 10 + (bytes[i] - '0');
        else if (bytes[i] != ' ') break;
    }
    return negative ? -value : value;
}

bool HoldsBookmark(std::string_view bytes) {
    return IsBookmarkField(bytes) && BookmarkNumber(bytes) >= 1;
}

std::string ReadBookmarkField(const std::string& hostPath) {
    OpenFile file;
    if (file.Open(hostPath, OpenFile::Mode::ReadWrite) != 0) return std::string(BookmarkFieldSize, ' ');
    std::string bytes = ReadField(file);
    // A file too short for the field has no bookmark.
    if (bytes.size() < BookmarkFieldSize) return std::string(BookmarkFieldSize, ' ');
    return bytes;
}

std::int64_t BookmarkOffset(const std::string& hostPath, std::int64_t lines) {
    OpenFile file;
    if (file.Open(hostPath, OpenFile::Mode::Read) != 0) return 0;
    auto length = static_cast<std::int64_t>(file.Size());
    if (lines < 1) return length;
    if (auto after = FindLineFeedInSlices(file, 0, length, lines)) return *after;
    file.AdviseSequential();
    std::vector<char> block(CountBlock);
    std::int64_t offset = 0;
    for (;;) {
        std::size_t got = 0;
        if (file.ReadAt(static_cast<std::uint64_t>(offset), block.data(), block.size(), got) != 0 || got == 0)
            return length;
        auto inBlock = static_cast<std::int64_t>(CountByte(block.data(), got, '\n'));
        if (inBlock < lines) {
            lines -= inBlock;
            offset += static_cast<std::int64_t>(got);
            continue;
        }
        const char* at = block.data();
        for (std::int64_t n = 0; n < lines; ++n)
            at = static_cast<const char*>(std::memchr(at, '\n', got - (at - block.data()))) + 1;
        return offset + (at - block.data());
    }
}

BookmarkStore StoreBookmark(const std::string& hostPath, std::int64_t lines) {
    std::string digits = std::to_string(lines);
    if (lines < 0 || digits.size() > BookmarkFieldSize) return BookmarkStore::TooLarge;
    OpenFile file;
    if (file.Open(hostPath, OpenFile::Mode::ReadWrite) != 0) return BookmarkStore::NotWritable;
    if (!IsBookmarkField(ReadField(file))) return BookmarkStore::NoField;
    digits.resize(BookmarkFieldSize, ' ');
    if (file.WriteAt(0, digits.data(), digits.size()) != 0) return BookmarkStore::NotWritable;
    return BookmarkStore::Stored;
}
