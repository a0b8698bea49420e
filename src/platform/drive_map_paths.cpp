/*
 * Cuts, joins and compares host and DOS paths as plain text; only CanonicalDirectory asks the
 * disk. The text functions do not resolve ".." or links, so paths to be compared must already be
 * in the same form.
 */
#include <climits>
#include <cstdlib>
#include <sys/stat.h>

#include "platform/ascii_case.h"
#include "platform/drive_map.h"

namespace HostPath {
std::string Trimmed(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out += c;
    }
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

std::string Join(const std::string& dir, std::string_view name) {
    std::string out = dir;
    if (out.empty() || out.back() != '/') out += '/';
    out += name;
    return out;
}

bool IsUnder(const std::string& path, const std::string& root) {
    if (root == "/") return !path.empty() && path[0] == '/';
    // A path shorter than the root fails here too, so the index below stays within the string.
    if (path.compare(0, root.size(), root) != 0) return false;
    // The match must end at a component: "/a/bc" begins with "/a/b" but has 'c' at index 4, so it
    // is not under it.
    return path.size() == root.size() || path[root.size()] == '/';
}

// A path outside the root gives "" just as the root itself does; IsUnder tells the two apart.
std::string Below(const std::string& path, const std::string& root) {
    if (!IsUnder(path, root)) return {};
    // "/" is itself the slash to skip, while "/a" has one more after it: "/a/x" skips 3 and gives
    // "x".
    std::size_t skip = root == "/" ? 1 : root.size() + 1;
    return skip >= path.size() ? std::string() : path.substr(skip);
}

std::string Parent(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string LastName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> CanonicalDirectory(const std::string& path) {
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer) == nullptr) return std::nullopt;
    struct stat info {};
    // realpath also succeeds for a plain file, so the type is checked separately.
    if (::stat(buffer, &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
    return std::string(buffer);
}
}  // namespace HostPath

namespace DosPath {
char DriveOf(std::string_view typed) {
    if (typed.size() < 2 || typed[1] != ':') return 0;
    char c = AsciiUpper(typed[0]);
    return c >= 'A' && c <= 'Z' ? c : 0;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string> Components(std::string_view path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (!IsSeparator(c)) {
            part += c;
        } else if (!part.empty()) {
            parts.push_back(std::move(part));
            // A moved-from string has no promised content, so it is emptied before the next
            // component.
            part.clear();
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}
}  // namespace DosPath
