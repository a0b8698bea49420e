/*
 * Passes the current directory to ReplaceFile; an empty one gives ENOENT, target untouched.
 */
#include "startup/last_directory.h"

#include <cerrno>

int WriteLastDirectory(const FileSystem& files, const std::string& target) {
    std::string directory = files.HostCurrentDirectory();
    if (directory.empty()) return ENOENT;
    return files.ReplaceFile(target, directory);
}
