#pragma once
#include <string>

namespace pkunzip {

// libarchive reads gzip without checking the CRC and length at the end of
// each member; zlib does. "" when they match, else what is wrong.
std::string GzipTrailerProblem(const std::string& path);

}  // namespace pkunzip
