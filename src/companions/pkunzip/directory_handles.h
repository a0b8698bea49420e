#pragma once
#include <sys/types.h>

#include <ctime>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pkunzip {

// What a directory made during the extraction gets once everything in it
// has been written: its mode, and for a directory of the archive its times.
struct DirectoryFinish {
    std::string Path;
    mode_t Mode = 0;
    bool Timed = false;
    struct timespec Times[2]{};  // last access, last change
};

// Directories below the target, opened one component at a time without
// following a symbolic link and made when missing, kept open for the files
// that follow. One for each thread.
class DirectoryHandles {
public:
    // Directories made on the way, which no entry names, get `mode` as
    // WhileExtracting makes it and keep it, as libarchive leaves them.
    DirectoryHandles(int rootFd, mode_t mode);
    ~DirectoryHandles();
    DirectoryHandles(const DirectoryHandles&) = delete;
    DirectoryHandles& operator=(const DirectoryHandles&) = delete;

    // The directory at `path` ("" for the target), made with the missing
    // ones on its way when `make`; -1 with errno set when there is none,
    // ELOOP when the way runs through a symbolic link.
    int Open(const std::string& path, bool make);
    // Gives a directory made earlier its mode and times; "" or what went wrong.
    std::string Finish(const DirectoryFinish& finish);

private:
    int OpenBelow(int parent, const std::string& name, bool make);
    // The directory at `path` below `parent`, which holds its part from
    // `from` on; directories on the way that are worth keeping go to `kept`.
    int OpenDown(int parent, const std::string& path, std::size_t from, bool make,
                 std::vector<std::pair<std::string, int>>& kept);
    void Forget();

    int root_;
    mode_t mode_;
    std::unordered_map<std::string, int> open_;
};

// How a directory that should end with `mode` is made: writable by its
// owner and no other while the extraction runs.
mode_t WhileExtracting(mode_t mode);

}  // namespace pkunzip
