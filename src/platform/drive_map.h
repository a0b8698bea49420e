#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Path helpers of the drive map, the file system adapter and the commands
// that name files.
// Host paths here are absolute and use '/'; DOS paths use '\' and '/'.
namespace HostPath {
// "/a//b/" becomes "/a/b"; "/" stays "/".
std::string Trimmed(std::string_view path);
// `dir` joined with one name, without doubling the slash after "/".
std::string Join(const std::string& dir, std::string_view name);
// True when `path` is `root` itself or lies below it, whole components only.
bool IsUnder(const std::string& path, const std::string& root);
// The part of `path` below `root`, without a leading slash ("" for the root).
std::string Below(const std::string& path, const std::string& root);
// The directory the path is in ("/" for "/x", "." for a bare name).
std::string Parent(const std::string& path);
// The last component ("x" for "/a/x").
std::string LastName(const std::string& path);
// The absolute, link-free form of an existing directory.
std::optional<std::string> CanonicalDirectory(const std::string& path);
}  // namespace HostPath

namespace DosPath {
// The upper-case letter of a leading "X:", or 0.
char DriveOf(std::string_view typed);
bool IsSeparator(char c);
// The components between '\' and '/' separators, empty ones left out.
std::vector<std::string> Components(std::string_view path);
}  // namespace DosPath
