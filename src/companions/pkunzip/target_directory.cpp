/*
 * Makes the target directory and moves the whole process into it, so that relative paths used
 * afterwards start there.
 */
#include "companions/pkunzip/target_directory.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace pkunzip {

bool EnterTarget(const std::string& targetDir, Report& report) {
    // An empty path would fail in chdir, so it stands for the current directory.
    std::string dir = targetDir.empty() ? "." : targetDir;
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        report.Failure(dir, "cannot make the target directory: " + error.message());
        return false;
    }
    if (::chdir(dir.c_str()) != 0) {
        report.Failure(dir, std::string("cannot enter the target directory: ") + std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace pkunzip
