/*
 * Makes a uniquely named directory, keeps its resolved path in root_, and reads, writes and
 * inspects files below it by names that Path joins to that root. The destructor widens permissions
 * before it removes the tree, and collects errors in a code it ignores, so cleaning up does not
 * fail a test.
 */
#include "temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace fs = std::filesystem;

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that did not open and an empty one both leave the text empty, so callers cannot tell
    // them apart.
    text << in.rdbuf();
    return text.str();
}

TempDir::TempDir(const std::string& prefix) {
    // mkdtemp overwrites the six X in place, so the pattern has to be a writable string of our
    // own.
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    // Programs report the paths they were given; the temporary directory may be reached through a link.
    root_ = fs::canonical(pattern).string();
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Read-only files and directories must be removable at the end.
    for (auto it = fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied,
                                                    ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored))
        if (!it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
}

std::string TempDir::Path(const std::string& relative) const {
    return relative.empty() ? root_ : root_ + "/" + relative;
}

void TempDir::Write(const std::string& relative, const std::string& content) const {
    fs::path path = Path(relative);
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string TempDir::Read(const std::string& relative) const { return ReadWholeFile(Path(relative)); }

bool TempDir::Exists(const std::string& relative) const {
    // lstat looks at a link itself, so a link whose target is gone still exists here.
    struct stat info {};
    return ::lstat(Path(relative).c_str(), &info) == 0;
}

void TempDir::MakeDir(const std::string& relative) const { fs::create_directories(Path(relative)); }

void TempDir::SetMode(const std::string& relative, unsigned mode) const {
    ::chmod(Path(relative).c_str(), mode);
}
