#pragma once
#include <ctime>
#include <string>

#include "companions/pkunzip/command_line.h"
#include "companions/pkunzip/placer.h"
#include "companions/pkunzip/replace_policy.h"
#include "companions/pkunzip/report.h"

namespace pkunzip {

// Puts one entry after another below the working directory, deciding for
// each where it goes, whether it may, and what may be replaced.
class EntryExtractor {
public:
    EntryExtractor(const Options& opts, ReplacePolicy& policy, Report& report, Placer& placer);

    // False when a deferring policy leaves the user to be asked first; then
    // nothing has been said or done for the entry.
    bool Extract(const EntryFacts& entry);

private:
    enum class Place { Clear, Taken, AskFirst };
    Place Directory(const EntryFacts& entry, const std::string& path);
    Place File(const EntryFacts& entry, const std::string& path);
    Place SymbolicLink(const EntryFacts& entry, const std::string& path);
    Place HardLink(const EntryFacts& entry, const std::string& path);
    // Taken when something the user keeps, or a directory, holds the place.
    Place ClearPlace(const EntryFacts& entry, const std::string& path);
    // Whether an entry may take the place of what is there, which is no directory.
    Place MayReplace(const EntryFacts& entry, const std::string& path, std::time_t existingTime);

    const Options& opts_;
    ReplacePolicy& policy_;
    Report& report_;
    Placer& placer_;
};

}  // namespace pkunzip
