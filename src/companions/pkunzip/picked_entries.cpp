/*
 * Turns the command line's names into a selection and reports those that match nothing; given an
 * archive's path, it reads the entry names first and then does the same.
 */
#include "companions/pkunzip/picked_entries.h"

#include "companions/pkunzip/archive_reader.h"

namespace pkunzip {

void PickEntries(const Options& opts, const std::vector<std::string>& entryNames,
                 NameSelection& selection, Report& report) {
    // Without names the selection stays as the caller passed it; a default one picks everything.
    if (opts.Names.empty()) return;
    selection = NameSelection(opts.Names, entryNames);
    for (const std::string& name : selection.Unmatched()) report.Failure(name, "not in the archive");
}

bool PickEntries(const Options& opts, const std::string& archivePath, NameSelection& selection,
                 Report& report) {
    // True here does not mean the archive can be read, as it has not been opened.
    if (opts.Names.empty()) return true;
    std::vector<std::string> names;
    if (std::string error; !ReadEntryNames(archivePath, names, error)) {
        report.Failure(archivePath, error);
        return false;
    }
    PickEntries(opts, names, selection, report);
    return true;
}

}  // namespace pkunzip
