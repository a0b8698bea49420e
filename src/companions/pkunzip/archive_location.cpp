/*
 * Finds the file that a typed archive name means. FindArchive gets a host path from HostPathOf and
 * tries it, then, if it has no extension, the same path with ".zip" added. Each candidate is
 * looked up exactly, then ignoring case, then by its shortened display name, before the next one
 * gets its turn.
 */
#include "companions/pkunzip/archive_location.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "platform/ascii_case.h"
#include "platform/drive_map.h"
#include "platform/file_system.h"

namespace pkunzip {

namespace {

bool Exists(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a link whose target is gone still counts as existing.
    return ::lstat(path.c_str(), &info) == 0;
}

// The name in the path's directory that `matches` the last component; the
// first in byte order when there are several.
template <typename Match>
std::optional<std::string> FindInDirectory(const std::string& path, Match matches) {
    std::size_t slash = path.rfind('/');
    // For "/a.zip" the slash is at 0 and the directory stays "/"; "d/a.zip" gives "d", and a bare
    // name is looked up in ".".
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* listing = ::opendir(dir.c_str());
    if (listing == nullptr) return std::nullopt;
    std::optional<std::string> first;
    while (const dirent* found = ::readdir(listing)) {
        // readdir promises no order, so keeping the smallest name makes the choice repeatable.
        if (matches(std::string(found->d_name), name) && (!first || found->d_name < *first))
            first = found->d_name;
    }
    ::closedir(listing);
    if (!first) return std::nullopt;
    return slash == std::string::npos ? *first : path.substr(0, slash + 1) + *first;
}

bool SameIgnoringCase(const std::string& real, const std::string& typed) {
    return SameIgnoringAsciiCase(real, typed);
}

// TROV's file list shows long names shortened with '~'; its commands may
// pass the shown name.
bool ShownAs(const std::string& real, const std::string& typed) {
    return real != "." && real != ".." && SameIgnoringCase(DisplayName(real), typed);
}

bool HasExtension(const std::string& path) {
    std::size_t dot = path.rfind('.');
    // A dot in a directory's name does not count: "dir.d/file" has no extension.
    return dot != std::string::npos && path.find('/', dot) == std::string::npos;
}

}  // namespace

std::string HostPathOf(const std::string& typed) {
    // An existing file of exactly the typed name wins over reading its start as a drive letter.
    if (DosPath::DriveOf(typed) == 0 || Exists(typed)) return typed;
    return FileSystem::FromEnvironment().Resolve(typed).value_or(typed);
}

std::optional<std::string> FindArchive(const std::string& typed) {
    std::string path = HostPathOf(typed);
    std::vector<std::string> candidates = {path};
    if (!HasExtension(path)) candidates.push_back(path + ".zip");
    for (const std::string& candidate : candidates) {
        if (Exists(candidate)) return candidate;
        if (auto found = FindInDirectory(candidate, SameIgnoringCase)) return found;
        if (auto found = FindInDirectory(candidate, ShownAs)) return found;
    }
    return std::nullopt;
}

}  // namespace pkunzip
