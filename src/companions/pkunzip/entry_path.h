#pragma once
#include <string>
#include <string_view>

namespace pkunzip {

// Where an entry goes below the target, as a relative path without "." or
// empty components; or, when it may not go anywhere, why.
struct Placement {
    std::string Path;     // empty with no Refusal: the target itself
    std::string Refusal;  // a reason to print after the name
};

// The directory a relative path lies in, "" for the one it is relative to.
std::string_view ParentOf(std::string_view path);

// Absolute names and ".." components are refused, whatever follows them.
// With `junkDirectories` only the last component is kept.
Placement PlaceEntry(std::string_view name, bool junkDirectories);

// Why a symbolic link made at `placedPath` that holds `target` would lead out
// of the target directory; empty when it stays inside. ".." may only come
// first, and no further up than the link's own directories, because a ".."
// after another component climbs from wherever that component leads.
std::string LinkRefusal(std::string_view placedPath, std::string_view target);

}  // namespace pkunzip
