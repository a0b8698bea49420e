#pragma once
#include <cstdint>
#include <string>

// What tells one state of a file from any other: a file replaced, rewritten
// or put back under its old name has another identity. The status change
// time is kept beside the modification time because no program can set it
// back.
struct FileIdentity {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::uint64_t Size = 0;
    std::int64_t Modified = 0;  // nanoseconds since 1970
    std::int64_t Changed = 0;   // status change, nanoseconds since 1970

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file a path leads to, links followed.
int IdentifyFile(const std::string& hostPath, FileIdentity& identity);
// The absolute, link-free path of an existing file.
int RealPathOf(const std::string& hostPath, std::string& realPath);
