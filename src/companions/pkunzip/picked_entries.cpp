#include "companions/pkunzip/picked_entries.h"

#include <vector>

#include "companions/pkunzip/archive_reader.h"
#include "companions/pkunzip/zip_directory.h"

namespace pkunzip {

bool PickEntries(const Options& opts, const std::string& archivePath, NameSelection& selection, Report& report) {
    if (opts.Names.empty()) return true;
    std::vector<std::string> names;
    if (auto directory = ReadZipDirectory(archivePath)) {
        for (const ZipDirectoryEntry& entry : directory->Entries) names.push_back(entry.Name);
    } else if (std::string error; !ReadEntryNames(archivePath, names, error)) {
        report.Failure(archivePath, error);
        return false;
    }
    selection = NameSelection(opts.Names, names);
    for (const std::string& name : selection.Unmatched()) report.Failure(name, "not in the archive");
    return true;
}

}  // namespace pkunzip
