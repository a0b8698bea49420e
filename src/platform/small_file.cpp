#include <cerrno>
#include <sys/stat.h>

#include "platform/file_system.h"
#include "platform/open_file.h"

namespace {
// Only a regular file has an end to read up to; a fifo would wait for a
// writer and a device may never end, so neither is opened at all.
int RegularOnly(const std::string& hostPath) {
    struct stat info {};
    if (::stat(hostPath.c_str(), &info) != 0) return errno;
    if (S_ISDIR(info.st_mode)) return EISDIR;
    return S_ISREG(info.st_mode) ? 0 : EPERM;
}

int ReadAll(const std::string& hostPath, std::string& content, std::size_t limit) {
    OpenFile file;
    if (int error = file.Open(hostPath, OpenFile::Mode::Read)) return error;
    if (file.Size() > limit) return EFBIG;
    // A byte more than the size tells a file that grew meanwhile; it is read
    // on, but never past the limit.
    content.resize(static_cast<std::size_t>(file.Size()) + 1);
    std::size_t got = 0;
    if (int error = file.ReadAt(0, content.data(), content.size(), got)) return error;
    if (got == content.size() && got <= limit) {
        content.resize(limit + 1);
        std::size_t more = 0;
        if (int error = file.ReadAt(got, content.data() + got, content.size() - got, more)) return error;
        got += more;
    }
    if (got > limit) return EFBIG;
    content.resize(got);
    return 0;
}
}  // namespace

int FileSystem::ReadSmallFile(const std::string& hostPath, std::string& content,
                              std::size_t limit) const {
    content.clear();
    int error = RegularOnly(hostPath);
    if (error == 0) error = ReadAll(hostPath, content, limit);
    if (error != 0) content.clear();
    return error;
}
