#pragma once
#include <string>
#include <sys/stat.h>

// The archive as a file on the host, as it was before the run.
struct ArchiveFile {
    std::string HostPath;  // a link is followed to the file it names
    bool Exists = false;
    bool IsDirectory = false;
    bool ReadOnly = false;  // the owner may not write it
    off_t Size = 0;
    dev_t Device = 0;
    ino_t Inode = 0;

    // True for the archive itself, so it is never put into itself.
    bool IsSameFile(const struct stat& info) const {
        return Exists && info.st_dev == Device && info.st_ino == Inode;
    }
};

ArchiveFile ArchiveFileAt(const std::string& hostPath);
