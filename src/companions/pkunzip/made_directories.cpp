/*
 * Numbers each directory on a path and records whether it was absent when first seen. Note and
 * Find cut a path at its slashes alike and walk it downwards, each part looked up under its
 * parent's number, so Find succeeds only for paths Note has walked.
 */
#include "companions/pkunzip/made_directories.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace pkunzip {

std::string MadeDirectories::Key(std::size_t parent, std::string_view name) {
    // The number's bytes have a fixed width, so no separator is needed and different pairs cannot
    // give the same key.
    std::string key(reinterpret_cast<const char*>(&parent), sizeof parent);
    key += name;
    return key;
}

// From the top down; below a missing directory nothing can be there yet:
// it is all this run's.
void MadeDirectories::Note(std::string_view dir) {
    Known parent;
    for (std::size_t from = 0; from < dir.size();) {
        std::size_t end = std::min(dir.find('/', from), dir.size());
        // The size is read before the insertion, so numbers start at 1 and 0 stays the working
        // directory: in an empty map "a/b" gives a 1 and b 2. A known part keeps its first record.
        auto [it, fresh] = known_.try_emplace(Key(parent.Id, dir.substr(from, end - from)),
                                              Known{known_.size() + 1, parent.Missing});
        if (fresh && !parent.Missing) {
            struct stat info {};
            // A dangling symbolic link counts as present, since lstat does not follow it; so does
            // a path that fails with another error, such as a denied search.
            it->second.Missing = ::lstat(std::string(dir.substr(0, end)).c_str(), &info) != 0 &&
                                 errno == ENOENT;
        }
        parent = it->second;
        from = end + 1;
    }
}

const MadeDirectories::Known* MadeDirectories::Find(std::string_view dir) const {
    const Known* found = nullptr;
    std::size_t parent = 0;
    for (std::size_t from = 0; from < dir.size();) {
        std::size_t end = std::min(dir.find('/', from), dir.size());
        auto it = known_.find(Key(parent, dir.substr(from, end - from)));
        if (it == known_.end()) return nullptr;
        found = &it->second;
        parent = found->Id;
        from = end + 1;
    }
    return found;
}

bool MadeDirectories::MadeHere(std::string_view dir) const {
    const Known* found = Find(dir);
    return found != nullptr && found->Missing;
}

}  // namespace pkunzip
