#pragma once
#include <cstdint>
#include <string>

#include "platform/file_system.h"

// The viewer's bookmarks, kept in one small file of the user's state
// directory and never in the viewed files: viewing never changes a file.

// The bookmark file in the state directory; empty when there is none.
std::string BookmarkStorePath();

// The number of lines above the bookmarked line, when the store holds a
// bookmark for this very file (the same real path, unchanged since); else 0.
std::int64_t StoredBookmark(const FileSystem& files, const std::string& hostPath);

// Keeps the bookmark for the file, in place of any it had; a count below 1
// only removes the old one. Bookmarks of files gone or changed since are
// dropped, and the oldest go when the store would grow too big. The store is
// replaced as a whole, so a failure (a full disk) leaves the old one; the
// result is the failure's errno value, or 0.
int StoreBookmark(const FileSystem& files, const std::string& hostPath, std::int64_t lines);
