#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The 1-based position of the first match of `pattern` at or after byte
// `start` (1-based; below 1 counts as 1), 0 for none, -1 when the file cannot
// be opened. ASCII letters match either case, '?' matches any byte. The file
// is read in runs of 4096-byte blocks; each run begins the pattern's length
// before the end of the last, so a match across two runs is found whole.
std::int64_t SCANFILE(const std::string& hostPath, std::string_view pattern, std::int64_t start);

// The 0-based position of the first match in `bytes`, or npos.
std::size_t FindPattern(std::string_view bytes, std::string_view pattern);
