/*
 * Turns bookmarks into the store's text and back. EncodeBookmarks writes a header, then each
 * entry's numbers and path; DecodeBookmarks checks the header and takes entries off the front of a
 * shrinking view until one fails.
 */
#include "viewer/bookmark_list.h"

#include <charconv>
#include <optional>

namespace {
constexpr std::string_view Header = "trov bookmarks 1\n";

template <typename Number>
void Append(std::string& text, Number value, char after) {
    text += std::to_string(value);
    text += after;
}

// Reads one decimal number and the byte that must follow it.
template <typename Number>
bool Take(std::string_view& text, Number& value, char after) {
    // A number too large for its type is an error here, as is a leading blank. The end is compared
    // before *end is read, because the view may stop right after the digits.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data() + text.size() || *end != after) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
    return true;
}

// The order must stay that of EncodeBookmarks, since the fields carry no names.
bool TakeNumbers(std::string_view& text, BookmarkEntry& entry, std::size_t& pathLength) {
    FileIdentity& id = entry.Identity;
    return Take(text, entry.Lines, ' ') && Take(text, id.Device, ' ') && Take(text, id.Inode, ' ') &&
           Take(text, id.Size, ' ') && Take(text, id.Modified, ' ') && Take(text, id.Changed, ' ') &&
           Take(text, pathLength, '\n');
}

std::optional<BookmarkEntry> TakeEntry(std::string_view& text) {
    BookmarkEntry entry;
    std::size_t pathLength = 0;
    if (!TakeNumbers(text, entry, pathLength) || entry.Lines < 1) return std::nullopt;
    // For "/a/b" and its line feed the length is 4 and at least 5 bytes must remain, so text[4]
    // exists and must be the line feed; 5 bytes are then removed.
    if (pathLength == 0 || pathLength >= text.size() || text[pathLength] != '\n') return std::nullopt;
    entry.RealPath = std::string(text.substr(0, pathLength));
    text.remove_prefix(pathLength + 1);
    // A real path is absolute, and no path holds a zero byte.
    if (entry.RealPath[0] != '/' || entry.RealPath.find('\0') != std::string::npos) return std::nullopt;
    return entry;
}
}  // namespace

std::string EncodeBookmarks(const std::vector<BookmarkEntry>& entries) {
    std::string text(Header);
    for (const BookmarkEntry& entry : entries) {
        const FileIdentity& id = entry.Identity;
        Append(text, entry.Lines, ' ');
        Append(text, id.Device, ' ');
        Append(text, id.Inode, ' ');
        Append(text, id.Size, ' ');
        Append(text, id.Modified, ' ');
        Append(text, id.Changed, ' ');
        Append(text, entry.RealPath.size(), '\n');
        text += entry.RealPath;
        text += '\n';
    }
    return text;
}

std::vector<BookmarkEntry> DecodeBookmarks(std::string_view text) {
    std::vector<BookmarkEntry> entries;
    if (!text.starts_with(Header)) return entries;
    text.remove_prefix(Header.size());
    while (!text.empty()) {
        std::optional<BookmarkEntry> entry = TakeEntry(text);
        // A failed entry may have used up part of the text, so the start of the next one is
        // unknown. The entries read before it are kept.
        if (!entry) break;
        entries.push_back(std::move(*entry));
    }
    return entries;
}
