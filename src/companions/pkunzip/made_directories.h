#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pkunzip {

// Which directories below the working directory this run makes on the way
// to its entries, told apart from those that were there before it began.
// Each is looked at once, before anything is made in it or for it.
class MadeDirectories {
public:
    // Looks at `dir` and the directories it lies in that have not been
    // looked at yet; "" is the working directory, which is not looked at.
    void Note(std::string_view dir);
    // Whether `dir` was missing when it was first looked at: this run made
    // it, or is about to.
    bool MadeHere(std::string_view dir) const;

private:
    struct Known {
        std::size_t Id = 0;
        bool Missing = false;
    };
    // Each directory is kept as its parent's number and its own name, so a
    // path thousands of directories deep costs its length, not the sum of
    // the lengths of every directory on its way.
    static std::string Key(std::size_t parent, std::string_view name);
    const Known* Find(std::string_view dir) const;

    std::unordered_map<std::string, Known> known_;  // the working directory is 0
};

}  // namespace pkunzip
