#pragma once
#include <string>

// Opens files for reading by their name in a directory that stays open from
// one to the next. Files come in the order of the tree, so most share the
// directory of the one before, and the path up to it is looked up once
// rather than for each file.
class FileOpener {
public:
    FileOpener() = default;
    ~FileOpener();
    FileOpener(const FileOpener&) = delete;
    FileOpener& operator=(const FileOpener&) = delete;

    // A descriptor the caller closes, or -1 with errno set.
    int Open(const std::string& path);

private:
    std::string dirPath_;
    int dir_ = -1;
};
