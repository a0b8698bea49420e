#include "platform/state_directory.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/drive_map.h"

namespace {
constexpr mode_t PrivateDirectory = 0700;

std::string HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/' ? entry->pw_dir : "";
}

// The directory itself, made when missing; an existing one keeps its mode.
int MakeOne(const std::string& dir) {
    if (::mkdir(dir.c_str(), PrivateDirectory) == 0 || errno == EEXIST) return 0;
    return errno;
}

int MakeWithParents(const std::string& dir) {
    struct stat info {};
    if (::stat(dir.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT) return errno;
    std::string parent = HostPath::Parent(dir);
    bool above = parent != dir && parent != "/" && parent != ".";
    if (int error = above ? MakeWithParents(parent) : 0) return error;
    return MakeOne(dir);
}
}  // namespace

std::string StateDirectory() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // The base directory convention says a relative path is to be ignored.
    if (state != nullptr && state[0] == '/') return HostPath::Join(HostPath::Trimmed(state), "trov");
    std::string home = HomeDirectory();
    return home.empty() ? "" : HostPath::Join(HostPath::Trimmed(home), ".local/state/trov");
}

// What lies in the directory is trusted to be the user's own record, so a
// directory that someone else could fill, or a link to one, is not used.
int MakeStateDirectory(const std::string& dir) {
    if (dir.empty()) return ENOENT;
    if (int error = MakeWithParents(dir)) return error;
    struct stat info {};
    if (::lstat(dir.c_str(), &info) != 0) return errno;
    if (!S_ISDIR(info.st_mode)) return S_ISLNK(info.st_mode) ? ELOOP : ENOTDIR;
    return info.st_uid == ::geteuid() ? 0 : EACCES;
}
