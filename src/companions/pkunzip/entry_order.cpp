#include "companions/pkunzip/entry_order.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <unordered_map>
#include <unordered_set>

#include "companions/pkunzip/entry_path.h"
#include "companions/pkunzip/in_parallel.h"

namespace pkunzip {

namespace {

std::string Folded(std::string path) {
    std::transform(path.begin(), path.end(), path.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return path;
}

// Adds a directory and those it lies in; a directory already there has
// its own already.
void AddWithParents(std::string_view dir, std::unordered_set<std::string_view>& dirs) {
    while (!dir.empty() && dirs.insert(dir).second) dir = ParentOf(dir);
}

bool IsDirectory(const ZipItem& item) { return item.Facts.Type == EntryFacts::Kind::Directory; }

// The directory an entry needs to find, or not find, as it was.
std::string_view DirectoryOf(const ZipItem& item) {
    return IsDirectory(item) ? item.Place : ParentOf(item.Place);
}

// Sets the places; false when two entries, or an entry and a directory that
// another one needs, would meet. A directory may come after what it holds:
// it gets its mode and times at the end all the same.
bool PlacesApart(std::vector<ZipItem>& items, bool junkDirectories, unsigned threads) {
    std::vector<std::string> keys(items.size());
    InParallel(items.size(), threads, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            Placement place = PlaceEntry(items[i].Facts.Name, junkDirectories);
            if (!place.Refusal.empty() || (junkDirectories && IsDirectory(items[i]))) continue;
            items[i].Place = std::move(place.Path);
            keys[i] = Folded(items[i].Place);
        }
    });
    std::unordered_set<std::string_view> taken, notDirectories, needed;
    taken.reserve(items.size());
    notDirectories.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::string_view key = keys[i];
        if (key.empty()) continue;
        bool directory = IsDirectory(items[i]);
        if (!taken.insert(key).second) return false;
        AddWithParents(ParentOf(key), needed);
        if (!directory) notDirectories.insert(key);
    }
    return std::none_of(needed.begin(), needed.end(),
                        [&](std::string_view dir) { return notDirectories.contains(dir); });
}

enum class Found { Missing, Directory, Other };

Found Look(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? Found::Missing : Found::Other;
    return S_ISDIR(info.st_mode) ? Found::Directory : Found::Other;
}

// Each directory the entries need, as the target holds it; outer ones are
// looked at first, and below a missing one all are missing.
std::optional<std::unordered_map<std::string_view, Found>> LookAtDirectories(
    const std::vector<ZipItem>& items, const std::string& base) {
    std::unordered_set<std::string_view> needed;
    for (const ZipItem& item : items) AddWithParents(DirectoryOf(item), needed);
    std::vector<std::string_view> sorted(needed.begin(), needed.end());
    std::sort(sorted.begin(), sorted.end());
    std::unordered_map<std::string_view, Found> found;
    for (std::string_view dir : sorted) {
        std::string_view parent = ParentOf(dir);
        bool below = !parent.empty() && found.at(parent) == Found::Missing;
        Found there = below ? Found::Missing : Look(base + "/" + std::string(dir));
        if (there == Found::Other) return std::nullopt;
        found.emplace(dir, there);
    }
    return found;
}

}  // namespace

bool MayGoInAnyOrder(std::vector<ZipItem>& items, bool junkDirectories, const std::string& targetDir,
                     unsigned threads) {
    if (!PlacesApart(items, junkDirectories, threads)) return false;
    std::string base = targetDir.empty() ? "." : targetDir;
    struct stat info {};
    if (::stat(base.c_str(), &info) != 0) {
        for (ZipItem& item : items) {
            item.FreshPlace = true;
            item.NewDirectory = IsDirectory(item);
        }
        return errno == ENOENT;
    }
    if (!S_ISDIR(info.st_mode)) return false;
    std::optional<std::unordered_map<std::string_view, Found>> found = LookAtDirectories(items, base);
    if (!found) return false;
    for (ZipItem& item : items) {
        std::string_view dir = DirectoryOf(item);
        item.FreshPlace = !dir.empty() && found->at(dir) == Found::Missing;
        item.NewDirectory = item.FreshPlace && IsDirectory(item);
    }
    return true;
}

void NoteNewDirectories(std::vector<ZipItem>& items, bool junkDirectories,
                        const std::string& targetDir) {
    std::string base = targetDir.empty() ? "." : targetDir;
    for (ZipItem& item : items) {
        Placement place = PlaceEntry(item.Facts.Name, junkDirectories);
        if (!IsDirectory(item) || !place.Refusal.empty() || place.Path.empty()) continue;
        struct stat info {};
        item.NewDirectory = ::lstat((base + "/" + place.Path).c_str(), &info) != 0 && errno == ENOENT;
    }
}

}  // namespace pkunzip
