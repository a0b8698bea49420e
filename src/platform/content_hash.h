#pragma once
#include <string>
#include <string_view>

// The SHA-256 of some bytes as 64 lower-case hex digits: a name for a file's
// content that nobody can match with other content.
std::string ContentHash(std::string_view bytes);
