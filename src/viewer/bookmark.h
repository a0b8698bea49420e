#pragma once
#include <cstdint>
#include <string>

// The offset of the start of the line after the first `lines` lines; the
// file's length when it has fewer lines or `lines` is below 1.
std::int64_t BookmarkOffset(const std::string& hostPath, std::int64_t lines);
