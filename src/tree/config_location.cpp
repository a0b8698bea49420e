/*
 * Settles which host path the current drive's configuration is read from and written to.
 * FindConfig resolves the DOS path first and lists the root only when that leads to a directory.
 * ConfigTarget builds on it, so a save goes over the same file a load would read.
 */
#include "tree/config_location.h"

#include <algorithm>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/drive_map.h"

namespace {
constexpr std::string_view ConfigName = "TROV.CFG";

bool IsConfigName(std::string_view name) {
    // ConfigName is already upper case, so only the name from disk is folded. Giving both ends
    // makes the lengths count too: "trov.cfg" matches, "trov.cfg2" does not.
    return std::equal(name.begin(), name.end(), ConfigName.begin(), ConfigName.end(),
                      [](char a, char b) { return AsciiUpper(a) == b; });
}

bool IsFile(const FileSystem& files, const std::string& hostPath) {
    return files.Exists(hostPath) && !files.IsDirectory(hostPath);
}

// Only when the name a typed path finds is a directory is the whole root
// read, for a file beside it in another case.
std::optional<std::string> FileBesideDirectory(const FileSystem& files, const std::string& root) {
    std::vector<DirectoryEntry> entries;
    files.ListDirectory(root, entries);
    std::vector<std::string> names;
    for (const DirectoryEntry& entry : entries)
        if (!entry.IsDirectory && IsConfigName(entry.RealName)) names.push_back(entry.RealName);
    if (names.empty()) return std::nullopt;
    // Sorting keeps the choice independent of the listing's order: of "trov.cfg" and "Trov.cfg",
    // the second wins, since 'T' (84) sorts before 't' (116).
    std::sort(names.begin(), names.end());
    auto exact = std::find(names.begin(), names.end(), ConfigName);
    return HostPath::Join(root, exact != names.end() ? *exact : names.front());
}
}  // namespace

std::optional<std::string> FindConfig(const FileSystem& files) {
    std::string root = files.HostRoot();
    if (root.empty()) return std::nullopt;
    std::string typed = std::string(1, files.CurrentDrive()) + ":\\" + std::string(ConfigName);
    std::optional<std::string> found = files.Resolve(typed);
    if (!found || !files.Exists(*found)) return std::nullopt;
    if (IsFile(files, *found)) return found;
    return FileBesideDirectory(files, root);
}

std::string ConfigTarget(const FileSystem& files) {
    if (std::optional<std::string> found = FindConfig(files)) return *found;
    std::string root = files.HostRoot();
    return root.empty() ? std::string() : HostPath::Join(root, ConfigName);
}
