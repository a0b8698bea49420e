#pragma once
#include <optional>
#include <string>

namespace pkunzip {

// The host path a typed path means. A leading drive letter ("D:", "d:/out")
// names a TROV drive as TROV_DRIVES maps it, unless a file has that very name.
std::string HostPathOf(const std::string& typed);

// The archive a typed name means: the file as typed, else one whose name
// matches ignoring case (the first in byte order), else one TROV shows under
// that name; else the same with ".zip" added to a name without an extension.
std::optional<std::string> FindArchive(const std::string& typed);

}  // namespace pkunzip
