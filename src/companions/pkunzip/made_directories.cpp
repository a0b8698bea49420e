#include "companions/pkunzip/made_directories.h"

#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "companions/pkunzip/entry_path.h"

namespace pkunzip {

void MadeDirectories::Note(std::string_view dir) {
    std::vector<std::string_view> unknown;
    for (; !dir.empty() && !missing_.contains(std::string(dir)); dir = ParentOf(dir))
        unknown.push_back(dir);
    // Below a missing directory nothing can be there yet: it is all this run's.
    bool missing = !dir.empty() && MadeHere(dir);
    for (auto it = unknown.rbegin(); it != unknown.rend(); ++it) {
        struct stat info {};
        if (!missing) missing = ::lstat(std::string(*it).c_str(), &info) != 0 && errno == ENOENT;
        missing_.emplace(std::string(*it), missing);
    }
}

bool MadeDirectories::MadeHere(std::string_view dir) const {
    auto found = missing_.find(std::string(dir));
    return found != missing_.end() && found->second;
}

}  // namespace pkunzip
