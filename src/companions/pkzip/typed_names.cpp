/*
 * Turns a typed name into an absolute host path by trying ever looser readings: the literal
 * spelling, then for a leading '/' the last part in any case, then the mapped drives, then the
 * name TROV displays. The first reading that fits wins, so the order in HostPathOf decides which
 * file is meant. The working directory is read once, at construction; the drive list and relative
 * names both rest on that copy.
 */
#include "companions/pkzip/typed_names.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/drive_map.h"
#include "platform/name_in_directory.h"

namespace {
std::string CurrentDirectory() {
    std::string buffer(4096, '\0');
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        // ERANGE alone means the buffer was too small, so 4096 grows to 8192 and so on; other
        // failures, such as a removed directory, settle on the root.
        if (errno != ERANGE) return "/";
        buffer.resize(buffer.size() * 2);
    }
    // Going through c_str() ends the result at the terminator; the buffer itself would carry its
    // trailing zero bytes along.
    return buffer.c_str();
}

std::vector<DriveRoot> MappedDrives() {
    std::vector<DriveRoot> drives;
    if (const char* map = std::getenv("TROV_DRIVES"); map != nullptr && map[0] != '\0') {
        std::vector<std::string> rejected;  // TROV itself says what is wrong with the map
        drives = ParseDriveMap(map, rejected);
    }
    if (!drives.empty()) return drives;
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        if (auto root = HostPath::CanonicalDirectory(home)) drives.push_back({'C', *root});
    drives.push_back({'Z', "/"});
    return drives;
}

// Names typed outside every drive still start from the working directory.
std::vector<DriveRoot> DrivesAround(const std::string& cwd) {
    std::vector<DriveRoot> drives = MappedDrives();
    for (const auto& drive : drives)
        if (HostPath::IsUnder(cwd, drive.HostRoot)) return drives;
    // With C and D mapped and the working directory under neither, Z gets the root; were Z taken,
    // Y would. With all 26 letters in use nothing is added.
    for (char letter = 'Z'; letter >= 'A'; --letter) {
        bool taken = false;
        for (const auto& drive : drives) taken = taken || drive.Letter == letter;
        if (!taken) {
            drives.insert(drives.begin(), DriveRoot{letter, "/"});
            break;
        }
    }
    return drives;
}

bool Exists(const std::string& path) {
    // lstat does not follow links, so a link that leads nowhere still exists here.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The one file in the directory that TROV shows under the name at the end of
// `path` ("averylo~.mar" for averylongname.markdown), as its list files
// name it; nothing when none or several are shown so.
std::optional<std::string> ShownAs(const std::string& path) {
    std::string dir = HostPath::Parent(path);
    std::string shown = HostPath::LastName(path);
    DIR* handle = ::opendir(dir.c_str());
    if (handle == nullptr) return std::nullopt;
    std::optional<std::string> found;
    int matches = 0;
    while (const dirent* entry = ::readdir(handle)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == ".." || !SameIgnoringAsciiCase(DisplayName(name), shown)) continue;
        found = HostPath::Join(dir, name);
        ++matches;
    }
    ::closedir(handle);
    // `found` holds just the latest match, so the count decides: a second file shown alike makes
    // the name ambiguous.
    return matches == 1 ? found : std::nullopt;
}

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// TROV hands on the host path of what the user typed; a new archive's last
// name does not exist yet, so it cannot be spelled as the host spells it.
std::optional<std::string> InHostDirectory(const std::string& path) {
    std::string dir = HostPath::Parent(path);
    if (!IsDirectory(dir)) return std::nullopt;
    std::string name = HostPath::LastName(path);
    return HostPath::Join(dir, FindIgnoringCase(dir, name).value_or(name));
}
}  // namespace

// The header declares cwd_ before files_, so it is filled by the time the drives are worked out
// from it.
TypedNames::TypedNames() : cwd_(CurrentDirectory()), files_(DrivesAround(cwd_), cwd_) {}

std::string TypedNames::Absolute(std::string_view hostPath) const {
    std::string whole = hostPath.starts_with('/') ? std::string(hostPath)
                                                  : cwd_ + "/" + std::string(hostPath);
    std::vector<std::string_view> parts;
    std::string_view rest = whole;
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        // Worked out on the text, without following links: from /home/u, "../x//./y" gives
        // /home/x/y. At the root there is nothing to drop, so "/../a" gives /a.
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
    }
    std::string path;
    for (std::string_view part : parts) path += "/" + std::string(part);
    return path.empty() ? "/" : path;
}

std::optional<std::string> TypedNames::HostPathOf(std::string_view typed) const {
    // A zero byte would end the name early in the system calls, and a different file would be
    // looked up.
    if (typed.empty() || typed.find('\0') != std::string_view::npos) return std::nullopt;
    std::string asSpelled = Absolute(typed);
    if (Exists(asSpelled)) return asSpelled;
    if (typed.starts_with('/'))
        if (auto inDirectory = InHostDirectory(asSpelled)) return inDirectory;
    auto resolved = files_.Resolve(typed);
    if (!resolved || Exists(*resolved)) return resolved;
    // With no single match the missing path is still returned, so a new archive can be named.
    return ShownAs(*resolved).value_or(*resolved);
}

bool TypedNames::ExistsAsSpelled(std::string_view typed) const {
    return typed.find('\0') == std::string_view::npos && Exists(Absolute(typed));
}
