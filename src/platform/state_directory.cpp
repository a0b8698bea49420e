/*
 * Works out the state path from the environment without touching the disk, and creates it on
 * request. Failures come back as values: an empty path, which MakeStateDirectory answers with
 * ENOENT, or an errno code.
 */
#include "platform/state_directory.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

#include "platform/drive_map.h"

namespace {
constexpr mode_t PrivateMode = 0700;

std::string AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return {};
    return HostPath::Trimmed(value);
}
}  // namespace

std::string StateDirectory() {
    std::string base = AbsoluteVariable("XDG_STATE_HOME");
    if (base.empty()) {
        std::string home = AbsoluteVariable("HOME");
        if (home.empty()) return {};
        base = HostPath::Join(HostPath::Join(home, ".local"), "state");
    }
    return HostPath::Join(base, "trov");
}

int MakeStateDirectory(const std::string& dir) {
    if (dir.empty() || dir[0] != '/') return ENOENT;
    struct stat info {};
    if (::stat(dir.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT) return errno;
    std::string parent = HostPath::Parent(dir);
    // Parents come first: with only /a present, /a/b/c makes /a/b, then itself. A path that is its
    // own parent ends the recursion.
    if (parent != dir)
        if (int error = MakeStateDirectory(parent)) return error;
    // Another run may have made it meanwhile.
    if (::mkdir(dir.c_str(), PrivateMode) != 0 && errno != EEXIST) return errno;
    return 0;
}
