/*
 * Opens files relative to a descriptor of their directory, which is replaced when the directory
 * part of the path changes. Paths with no directory part, or directly below the root, are opened
 * whole.
 */
#include "companions/pkzip/file_opener.h"

#include <fcntl.h>
#include <string_view>
#include <unistd.h>

FileOpener::~FileOpener() {
    if (dir_ >= 0) ::close(dir_);
}

int FileOpener::Open(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::string_view dir(path.data(), slash);
    // After a failed open dir_ is negative, so the same directory is tried again.
    if (dir_ < 0 || dir != dirPath_) {
        if (dir_ >= 0) ::close(dir_);
        dirPath_.assign(dir);
        dir_ = ::open(dirPath_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        // The whole path then says what is wrong with it.
        if (dir_ < 0) return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    return ::openat(dir_, path.c_str() + slash + 1, O_RDONLY | O_CLOEXEC);
}
