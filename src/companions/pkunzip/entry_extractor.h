#pragma once
#include <optional>
#include <string>

#include "companions/pkunzip/command_line.h"
#include "companions/pkunzip/disk_writer.h"
#include "companions/pkunzip/replace_policy.h"
#include "companions/pkunzip/report.h"

struct archive;
struct archive_entry;

namespace pkunzip {

// Puts one entry after another below the working directory, deciding for
// each where it goes, whether it may, and what may be replaced.
class EntryExtractor {
public:
    EntryExtractor(const Options& opts, bool userAtTerminal, Report& report);

    void Extract(archive* reader, archive_entry* entry);
    void Finish();

private:
    void Directory(archive_entry* entry, const std::string& path);
    void File(archive* reader, archive_entry* entry, const std::string& path);
    void SymbolicLink(archive_entry* entry, const std::string& path);
    void HardLink(archive_entry* entry, const std::string& path);
    // False when something the user keeps, or a directory, holds the place.
    bool ClearPlace(archive_entry* entry, const std::string& path, bool entryIsDirectory);

    const Options& opts_;
    Report& report_;
    ReplacePolicy policy_;
    DiskWriter writer_;
};

}  // namespace pkunzip
