#include "viewer/bookmark_store.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/drive_map.h"
#include "platform/file_identity.h"
#include "platform/state_directory.h"
#include "viewer/bookmark_list.h"

namespace {
// Room for some thousands of bookmarks, and still one quick read.
constexpr std::size_t StoreLimit = 256 * 1024;
constexpr std::string_view StoreName = "bookmarks";

struct ViewedFile {
    std::string RealPath;
    FileIdentity Identity;
};

int Identify(const std::string& hostPath, ViewedFile& file) {
    if (int error = RealPathOf(hostPath, file.RealPath)) return error;
    return IdentifyFile(file.RealPath, file.Identity);
}

// A store that is not there yet holds nothing; one that cannot be read is
// not replaced, so its bookmarks are not lost.
int ReadStore(const FileSystem& files, const std::string& path, std::vector<BookmarkEntry>& entries) {
    std::string text;
    int error = files.ReadSmallFile(path, text);
    if (error == ENOENT) return 0;
    if (error == 0) entries = DecodeBookmarks(text);
    return error;
}

bool StillTheSame(const BookmarkEntry& entry) {
    FileIdentity now;
    return IdentifyFile(entry.RealPath, now) == 0 && now == entry.Identity;
}

// Only the files that are still as they were keep their bookmarks, and the
// file just viewed has at most its new one.
std::vector<BookmarkEntry> Kept(std::vector<BookmarkEntry> entries, const std::string& realPath) {
    std::erase_if(entries, [&](const BookmarkEntry& entry) {
        return entry.RealPath == realPath || !StillTheSame(entry);
    });
    return entries;
}

// The newest entries are last; the oldest go first.
std::string EncodeWithin(std::vector<BookmarkEntry> entries) {
    std::string text = EncodeBookmarks(entries);
    while (text.size() > StoreLimit && !entries.empty()) {
        std::size_t drop = std::max<std::size_t>(1, entries.size() / 8);
        entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(drop));
        text = EncodeBookmarks(entries);
    }
    return text;
}
}  // namespace

std::string BookmarkStorePath() {
    std::string dir = StateDirectory();
    return dir.empty() ? "" : HostPath::Join(dir, StoreName);
}

std::int64_t StoredBookmark(const FileSystem& files, const std::string& hostPath) {
    ViewedFile file;
    std::string path = BookmarkStorePath();
    std::vector<BookmarkEntry> entries;
    if (path.empty() || Identify(hostPath, file) != 0 || ReadStore(files, path, entries) != 0) return 0;
    for (const BookmarkEntry& entry : entries)
        if (entry.RealPath == file.RealPath && entry.Identity == file.Identity) return entry.Lines;
    return 0;
}

int StoreBookmark(const FileSystem& files, const std::string& hostPath, std::int64_t lines) {
    ViewedFile file;
    if (int error = Identify(hostPath, file)) return error;
    std::string dir = StateDirectory();
    if (int error = MakeStateDirectory(dir)) return error;
    std::string path = HostPath::Join(dir, StoreName);
    std::vector<BookmarkEntry> entries;
    if (int error = ReadStore(files, path, entries)) return error;
    entries = Kept(std::move(entries), file.RealPath);
    if (lines >= 1) entries.push_back({file.RealPath, file.Identity, lines});
    return files.ReplaceFile(path, EncodeWithin(std::move(entries)));
}
