#pragma once

#include <string>
#include <sys/stat.h>

// Owns one open file descriptor and closes it when it goes.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() { Close(); }
    FileHandle(FileHandle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // The error number of the close, 0 when it went well or nothing was open.
    int Close();

private:
    int fd_ = -1;
};

struct SourceFile {
    FileHandle File;
    struct stat Info {};
    bool NotFound = false;  // missing, a directory, or not a regular file
    int Error = 0;          // any other reason it could not be opened
};

// Opens the source for reading; a fifo or device is never opened for long
// enough to block, it only counts as not found.
SourceFile OpenSource(const std::string& name);

// True when `path` leads to the very file `source` describes, by any name or link.
bool IsSameFile(const struct stat& source, const std::string& path);

// Something of that name is there, a dangling link included.
bool Exists(const std::string& path);

// Opens or creates `path` for writing with the extra `flags`; 0, or the error
// number with nothing opened. A file whose owner may not write it is refused
// (EACCES), also for root, and a fifo without a reader (ENXIO).
int OpenForWriting(const std::string& path, int flags, FileHandle& file);

// Creates or empties the target for writing; on failure not open, `error` says why.
FileHandle CreateTarget(const std::string& path, int& error);
