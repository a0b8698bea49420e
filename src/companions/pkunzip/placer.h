#pragma once
#include <sys/stat.h>

#include <ctime>
#include <optional>
#include <string>

namespace pkunzip {

// What deciding an entry's fate needs to know of it, whatever the archive.
struct EntryFacts {
    enum class Kind { File, Directory, SymbolicLink, HardLink, Device, Special };
    std::string Name;  // as the archive spells it
    Kind Type = Kind::File;
    std::optional<std::time_t> Modified;
    std::string Link;       // where a symbolic link leads; the entry a hard link joins
    bool Deflated = false;  // its progress line says "inflating"
};

// Puts the entry at hand on disk below the target, at a path that the caller
// has checked stays inside it; a path through a symbolic link is refused.
// Nothing in the way is replaced here: the caller removes what the user let
// go. The methods that make something return "" or what went wrong.
class Placer {
public:
    virtual ~Placer() = default;

    // What is at `path` now; nothing when nothing is.
    virtual std::optional<struct stat> Existing(const std::string& path) = 0;
    // Whether what is at `path` was put there by an earlier entry of this run.
    virtual bool PlacedHere(const std::string& path) const = 0;
    virtual std::string Remove(const std::string& path) = 0;
    virtual std::string MakeDirectory(const std::string& path) = 0;
    virtual std::string MakeSymbolicLink(const std::string& path, const std::string& target) = 0;
    virtual std::string MakeHardLink(const std::string& path, const std::string& joined) = 0;
    // The entry's data goes into a new file beside `path`, which takes the
    // name only once it is whole, or, where nothing has the name, into a new
    // file of that name; after any failure nothing is left of it and
    // whatever had the name before is untouched.
    virtual std::string WriteFile(const std::string& path) = 0;
};

}  // namespace pkunzip
