#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The 1-based position of the first match of `pattern` at or after byte
// `start` (1-based; below 1 counts as 1), 0 for none, -1 when the file cannot
// be opened. ASCII letters match either case, '?' matches any byte. The file
// is read in 4096-byte blocks that overlap by the pattern's length, so a
// match across two blocks is found whole in the second.
std::int64_t SCANFILE(const std::string& hostPath, std::string_view pattern, std::int64_t start);

// The 0-based position of the first match in `bytes`, or npos.
std::size_t FindPattern(std::string_view bytes, std::string_view pattern);
