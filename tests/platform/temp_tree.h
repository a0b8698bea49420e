/*
 * Gives file system tests a scratch directory and undoes what they change in the process. TempTree
 * makes the directory and notes the working directory on construction; its path helpers take names
 * relative to the root and go through At, and its destructor moves back before deleting. ScopedEnv
 * does the same kind of undo for one environment variable. Both tie the undo to scope, so it also
 * runs when a test leaves early.
 */
#pragma once
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "test_mount.h"

// A temporary directory tree for file system tests: drives live below it, so
// no test touches the real home. Puts the working directory back when done,
// because the file system adapter moves the process along with its drives.
class TempTree {
public:
    TempTree() {
        char dirName[] = "/tmp/trov-fs-XXXXXX";
        const char* made = ::mkdtemp(dirName);
        if (made == nullptr) ADD_FAILURE() << "mkdtemp failed";
        root_ = std::filesystem::canonical(made ? made : "/tmp").string();
        std::error_code ignored;
        // If this fails, cwd_ stays empty and the destructor skips moving back.
        cwd_ = std::filesystem::current_path(ignored).string();
    }
    ~TempTree() {
        std::error_code ignored;
        // Leaves the tree first, so the process does not end up in a deleted directory.
        if (!cwd_.empty()) std::filesystem::current_path(cwd_, ignored);
        // Directories made unreadable by a test must open again to be removed.
        for (auto it = std::filesystem::recursive_directory_iterator(
                 root_, std::filesystem::directory_options::skip_permission_denied, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            // chmod follows links, so without the link check a link to a directory elsewhere would
            // change that directory's mode. The walk enters a directory at the next increment,
            // after this chmod, so one opened here is walked too.
            if (it->is_directory(ignored) && !it->is_symlink(ignored)) ::chmod(it->path().c_str(), 0755);
        }
        ::chmod(root_.c_str(), 0755);
        std::filesystem::remove_all(root_, ignored);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& Root() const { return root_; }
    // The names in a directory, sorted.
    static std::vector<std::string> Names(const std::string& dir) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        // Directory order is unspecified; sorting makes the result comparable to a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string At(std::string_view relative) const {
        return relative.empty() ? root_ : root_ + "/" + std::string(relative);
    }
    std::string Dir(std::string_view relative) const {
        std::filesystem::create_directories(At(relative));
        return At(relative);
    }
    // Makes missing parents and replaces an existing file. The temporary stream closes at the end
    // of its statement, before the path is returned.
    std::string Write(std::string_view relative, std::string_view content) const {
        std::string path = At(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // A missing file reads as an empty string, just like an empty file; use Has to tell them
    // apart.
    std::string Read(std::string_view relative) const {
        std::ifstream in(At(relative), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool Has(std::string_view relative) const {
        // lstat looks at the link itself, so a dangling link counts as present.
        struct stat info {};
        return ::lstat(At(relative).c_str(), &info) == 0;
    }
    // The target is stored as given and need not exist, but unlike in Write the parent directory
    // must.
    std::string Link(std::string_view relative, const std::string& target) const {
        std::string path = At(relative);
        if (::symlink(target.c_str(), path.c_str()) != 0) ADD_FAILURE() << "symlink " << path;
        return path;
    }
    void SetModifiedTime(std::string_view relative, std::time_t seconds, long nanoseconds = 0) const {
        const struct timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
        ::utimensat(AT_FDCWD, At(relative).c_str(), times, AT_SYMLINK_NOFOLLOW);
    }

private:
    std::string root_;
    std::string cwd_;
};

// Sets or clears an environment variable for one test and restores it after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copies the value, since setenv may invalidate getenv's pointer. had_ tells a variable
        // set to "" from one that was unset.
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value != nullptr) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_) ::setenv(name_.c_str(), old_.c_str(), 1);
        else ::unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::string old_;
    bool had_ = false;
};
