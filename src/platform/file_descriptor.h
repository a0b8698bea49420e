#pragma once
#include <string>

// A file descriptor closed when it goes out of scope.
class Descriptor {
public:
    Descriptor() = default;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }
    void Take(int fd) { fd_ = fd; }
    int Get() const { return fd_; }
    // Closing a written file is where some file systems report a full disk.
    int Close();

private:
    int fd_ = -1;
};

// Makes the names in a directory durable, after a file was made or renamed
// there. A file system that cannot sync a directory counts as done.
int SyncDirectory(const std::string& dir);
