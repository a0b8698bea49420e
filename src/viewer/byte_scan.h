#pragma once
#include <cstddef>

// Scans over raw bytes, many at a time, for the viewer's line counting and
// the search: a file of a gigabyte is passed in well under a second.

// How many bytes of [data, data + size) equal `byte`.
std::size_t CountByte(const char* data, std::size_t size, char byte);
// The first byte equal to `a` or `b`, or nullptr.
const char* FindEitherByte(const char* data, std::size_t size, char a, char b);
