/*
 * Gives a test a real directory on the host to act as a drive: the constructor makes it under the
 * system's temporary directory and the destructor removes it with its contents. Relative names go
 * through Path, so the other methods work from that root. They can be const because they change
 * the disk, not the object's two strings.
 */
#include "drive.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <fcntl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

Drive::Drive(std::string letter) : letter_(std::move(letter)) {
    std::string pattern = (fs::temp_directory_path() / "trov-drive-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern holds the real path only after this call.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
}

Drive::~Drive() {
    // Errors go here instead of being thrown, since an exception leaving a destructor would end
    // the test process.
    std::error_code ignored;
    // Read-only files and directories must be removable at the end.
    for (auto it = fs::recursive_directory_iterator(root_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored))
        if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all,
                                               fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
}

std::string Drive::Path(const std::string& relative) const {
    return relative.empty() ? root_ : root_ + "/" + relative;
}

void Drive::Write(const std::string& relative, const std::string& content) const {
    fs::path path = Path(relative);
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Drive::Read(const std::string& relative) const { return ReadWholeFile(Path(relative)); }

bool Drive::Exists(const std::string& relative) const {
    // lstat looks at the name itself, so a symbolic link that leads nowhere still exists.
    struct stat info {};
    return ::lstat(Path(relative).c_str(), &info) == 0;
}

void Drive::MakeDir(const std::string& relative) const { fs::create_directories(Path(relative)); }

void Drive::Touch(const std::string& relative, const std::string& localTime) const {
    std::tm when{};
    std::sscanf(localTime.c_str(), "%d-%d-%d %d:%d:%d", &when.tm_year, &when.tm_mon, &when.tm_mday,
                &when.tm_hour, &when.tm_min, &when.tm_sec);
    // tm counts years from 1900 and months from 0: "2024-03-05" becomes 124 and 2.
    when.tm_year -= 1900;
    when.tm_mon -= 1;
    // Negative lets mktime work out whether summer time applies on that date.
    when.tm_isdst = -1;
    std::time_t seconds = std::mktime(&when);
    struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimensat(AT_FDCWD, Path(relative).c_str(), times, 0);
}

void Drive::SetMode(const std::string& relative, unsigned mode) const {
    ::chmod(Path(relative).c_str(), mode);
}

void Drive::WriteScript(const std::string& relative, const std::string& body) const {
    Write(relative, "#!/bin/sh\n" + body);
    SetMode(relative, 0755);
}
