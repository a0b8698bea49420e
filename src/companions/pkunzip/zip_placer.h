#pragma once
#include <sys/types.h>

#include <mutex>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "companions/pkunzip/directory_handles.h"
#include "companions/pkunzip/pending_file.h"
#include "companions/pkunzip/placer.h"
#include "companions/pkunzip/zip_entry_data.h"
#include "companions/pkunzip/zip_archive.h"

namespace pkunzip {

// What every thread putting a zip archive's entries on disk shares. The
// process's umask is 0 meanwhile: modes are set as libarchive sets them,
// from the user's umask kept here.
struct ZipTarget {
    int Root = -1;  // the target directory, open
    zip_t* Archive = nullptr;
    ArchiveLock* Lock = nullptr;  // held while the archive is read
    mode_t Umask = 022;
};

// Puts planned zip entries on disk with its own open directories and its own
// inflater, so that one for each thread can work side by side.
class ZipPlacer : public Placer {
public:
    ZipPlacer(const ZipTarget& target, PendingFiles& pending);

    void Take(const ZipItem& item) { item_ = &item; }

    std::optional<struct stat> Existing(const std::string& path) override;
    bool PlacedHere(const std::string& path) const override { return placed_.contains(path); }
    std::string Remove(const std::string& path) override;
    std::string MakeDirectory(const std::string& path) override;
    std::string MakeSymbolicLink(const std::string& path, const std::string& target) override;
    std::string MakeHardLink(const std::string& path, const std::string& joined) override;
    std::string WriteFile(const std::string& path) override;

    // The directories made here, for their modes and times at the end.
    const std::vector<DirectoryFinish>& Finishes() const { return finishes_; }

private:
    // The open directory that holds `path`, whose last component goes into
    // `leaf`; -1 with errno set when there is none.
    int Parent(const std::string& path, std::string& leaf, bool make);
    int CreateTemporary(int dir, const std::string& folder, std::string& name);
    int CreateInPlace(int dir, const std::string& path, const std::string& leaf);
    void Stamp(struct timespec times[2]) const;
    bool IsFresh(const std::string& path) const;
    // Remembers where an entry went, where another may come to the same place.
    void Placed(const std::string& path);

    const ZipTarget& target_;
    PendingFiles& pending_;
    int slot_;
    const ZipItem* item_ = nullptr;
    std::vector<DirectoryFinish> finishes_;
    std::unordered_set<std::string> placed_;  // where entries went
    std::string seenFree_;                    // the place that Existing last found free
    std::string temporary_;                   // the name of the file being written, kept for its room
    DirectoryHandles handles_;
    ZipEntryData data_;
    std::mt19937 random_;
};

}  // namespace pkunzip
