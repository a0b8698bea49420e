#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_identity.h"

// One remembered bookmark: the file by its real path and its identity when
// the bookmark was set, and the number of lines above the top line then.
struct BookmarkEntry {
    std::string RealPath;
    FileIdentity Identity;
    std::int64_t Lines = 0;
};

// The store's text: a first line naming the format, then per entry one
// line of decimal numbers (lines, device, inode, size, modified, changed,
// the path's length in bytes) and the path's bytes as they are, ended by a
// line feed. The length lets a path hold any byte, line feeds too.
std::string EncodeBookmarks(const std::vector<BookmarkEntry>& entries);
// The entries of a store's text, up to the first that is not whole and
// sound; none for a text of another format.
std::vector<BookmarkEntry> DecodeBookmarks(std::string_view text);
