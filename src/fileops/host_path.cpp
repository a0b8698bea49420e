/*
 * Joins host directories with on-disk names and turns typed paths into host paths, with the text
 * converted to UTF-8 before it is resolved.
 */
#include "fileops/host_path.h"

#include "platform/cp437.h"

std::string HostJoin(const std::string& hostDir, const std::string& realName) {
    // The root already ends in a slash, so "/" and "a" give "/a" rather than "//a".
    if (!hostDir.empty() && hostDir.back() == '/') return hostDir + realName;
    return hostDir + "/" + realName;
}

std::string InCurrentDirectory(const FileSystem& files, const std::string& realName) {
    return HostJoin(files.HostCurrentDirectory(), realName);
}

char TypedDrive(std::string_view typed) {
    if (typed.size() < 2 || typed[1] != ':') return 0;
    char letter = typed[0];
    if (letter >= 'a' && letter <= 'z') return static_cast<char>(letter - 'a' + 'A');
    return letter >= 'A' && letter <= 'Z' ? letter : 0;
}

std::optional<std::string> ResolveTyped(const FileSystem& files, std::string_view typed) {
    return files.Resolve(Cp437::ToUtf8(typed));
}
