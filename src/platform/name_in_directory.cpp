/*
 * Looks a name up without regard to ASCII case, in a directory on disk or in batches already read,
 * both passing their names through one rule that keeps the best match so far.
 */
#include "platform/name_in_directory.h"

#include <dirent.h>

#include "platform/ascii_case.h"

namespace {
void Consider(std::string_view name, std::string_view wanted, std::optional<std::string>& best) {
    if (name == "." || name == ".." || !SameIgnoringAsciiCase(name, wanted)) return;
    // Keeping the smaller name gives one result in any order: of "README" and "Readme" the first
    // wins, as 'E' sorts before 'e'.
    if (!best || name < *best) best = std::string(name);
}
}  // namespace

std::optional<std::string> FindIgnoringCase(const std::string& dir, std::string_view wanted) {
    DIR* handle = ::opendir(dir.c_str());
    // A directory that cannot be opened gives the same answer as one without a match.
    if (handle == nullptr) return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(handle)) Consider(entry->d_name, wanted, best);
    ::closedir(handle);
    return best;
}

std::optional<std::string> FindIgnoringCase(const std::vector<NameBatch>& batches,
                                            std::string_view wanted) {
    std::optional<std::string> best;
    for (const NameBatch& batch : batches)
        for (const BatchName& name : batch.Names) Consider(name.Name, wanted, best);
    return best;
}
