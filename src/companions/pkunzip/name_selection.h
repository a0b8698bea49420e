#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pkunzip {

// The name as it is compared: no "./", doubled or trailing slashes.
std::string ComparableName(std::string_view name);

// Which entries the names on the command line pick. A name picks the entry
// of that name and, for a directory, everything below it; matched exactly
// when any entry matches so, else ignoring case. No names pick everything.
class NameSelection {
public:
    NameSelection() = default;
    NameSelection(const std::vector<std::string>& names, const std::vector<std::string>& entryNames);

    bool Picks(std::string_view entryName) const;
    bool PicksAll() const { return everything_; }
    // The names that picked nothing, as typed.
    const std::vector<std::string>& Unmatched() const { return unmatched_; }

private:
    bool everything_ = true;
    std::set<std::string> picked_;
    std::vector<std::string> unmatched_;
};

}  // namespace pkunzip
