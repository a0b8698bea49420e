#pragma once
#include <random>
#include <string>

struct archive;
struct archive_entry;

namespace pkunzip {

// Puts entries on disk below the working directory through libarchive, which
// refuses absolute names, ".." and any path through a symbolic link. Nothing
// in the way is replaced here: the caller removes what the user let go.
// Every method returns "" or what went wrong.
class DiskWriter {
public:
    DiskWriter();
    ~DiskWriter();
    DiskWriter(const DiskWriter&) = delete;
    DiskWriter& operator=(const DiskWriter&) = delete;

    // A directory, a symbolic link or a hard link, as the entry says.
    std::string Make(archive_entry* entry);
    // The entry's data goes into a new file beside `path`, which takes the
    // name only once it is whole; after any failure nothing is left of it
    // and whatever had the name before is untouched.
    std::string WriteFile(archive* reader, archive_entry* entry, const std::string& path);
    // Directories get their modes and times last, after their files.
    std::string Finish();

private:
    std::string FreshName(const std::string& path);
    std::string CopyData(archive* reader);
    // A libarchive status, noting a writer that takes no more; true for a failure.
    bool Failed(long status);
    void RenewWhenBroken();
    void Renew();

    archive* writer_ = nullptr;
    bool broken_ = false;
    std::mt19937 random_;
};

}  // namespace pkunzip
