#pragma once
// Archives written entry by entry through libarchive, with names and links
// no honest archiver would store.

#include <ctime>
#include <string>
#include <vector>

namespace pkunzip_test {

enum class Kind { File, Directory, SymbolicLink, HardLink, Device, Fifo };

struct CraftedEntry {
    std::string Name;
    Kind Type = Kind::File;
    std::string Data;  // a file's content
    std::string Link;  // where a link leads
    unsigned Mode = 0644;
    std::time_t Modified = 1000000000;  // 2001-09-09 01:46:40 UTC
};

constexpr std::time_t CraftedTime = 1000000000;

CraftedEntry File(std::string name, std::string data, unsigned mode = 0644,
                  std::time_t modified = CraftedTime);
CraftedEntry Directory(std::string name);
CraftedEntry SymbolicLink(std::string name, std::string target);
CraftedEntry HardLink(std::string name, std::string target);
CraftedEntry Device(std::string name);
CraftedEntry Fifo(std::string name);

// AesZip: every file encrypted with AES-256 under the passphrase "secret".
enum class Format { Zip, StoredZip, AesZip, Tar, TarGz, SevenZip };

// Fails the test when the archive cannot be written.
void WriteCraftedArchive(const std::string& path, Format format,
                         const std::vector<CraftedEntry>& entries);

}  // namespace pkunzip_test
