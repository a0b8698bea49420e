#pragma once
#include <sys/types.h>

#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "companions/pkunzip/directory_handles.h"
#include "companions/pkunzip/made_directories.h"
#include "companions/pkunzip/pending_file.h"
#include "companions/pkunzip/placer.h"
#include "companions/pkunzip/report.h"

struct archive;
struct archive_entry;

namespace pkunzip {

// Puts libarchive's entries on disk below the working directory through
// libarchive, which refuses absolute names, ".." and any path through a
// symbolic link.
class DiskWriter : public Placer {
public:
    explicit DiskWriter(PendingFiles& pending);
    ~DiskWriter() override;
    DiskWriter(const DiskWriter&) = delete;
    DiskWriter& operator=(const DiskWriter&) = delete;

    // The entry that the next calls put on disk, its data read from `reader`.
    void Take(archive* reader, archive_entry* entry);

    std::optional<struct stat> Existing(const std::string& path) override;
    bool PlacedHere(const std::string& path) const override;
    std::string Remove(const std::string& path) override;
    std::string MakeDirectory(const std::string& path) override;
    std::string MakeSymbolicLink(const std::string& path, const std::string& target) override;
    std::string MakeHardLink(const std::string& path, const std::string& joined) override;
    std::string WriteFile(const std::string& path) override;
    // Directories get their modes and times last, after their files, also
    // those that come after their files and were made on the way to them.
    void Finish(Report& report);

private:
    // A directory, a symbolic link or a hard link, as the entry says.
    std::string Make(const std::string& path);
    // The entry's mode and times, for a directory made earlier on the way
    // to others, to be given at the end.
    void FinishLater(const std::string& path);
    void FinishDirectories(Report& report);
    // The directory `path` lies in, open, and the last part of it.
    int Parent(const std::string& path, std::string& leaf);
    std::string Rename(const std::string& temporary, const std::string& path);
    std::string FreshName(const std::string& path);
    std::string CopyData();
    // A libarchive status, noting a writer that takes no more; true for a failure.
    bool Failed(long status);
    void RenewWhenBroken();
    void Renew();

    PendingFiles& pending_;
    int slot_;
    archive* writer_ = nullptr;
    archive* reader_ = nullptr;
    archive_entry* entry_ = nullptr;
    bool broken_ = false;
    mode_t umask_;
    int root_;  // the working directory, where the entries go
    DirectoryHandles handles_;
    MadeDirectories made_;
    std::unordered_set<std::string> placed_;  // where entries went
    std::vector<DirectoryFinish> finishes_;
    std::mt19937 random_;
};

}  // namespace pkunzip
