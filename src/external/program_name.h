#pragma once
#include <algorithm>
#include <string_view>

#include "platform/ascii_case.h"

// True when the real name ends in "." and the extension, in any case. A
// name that only begins with a dot (".bat") is a hidden file without one,
// and "my.battery.txt" is a text file, whatever its name holds.
inline bool HasExtension(std::string_view realName, std::string_view extension) {
    std::size_t dot = realName.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    std::string_view own = realName.substr(dot + 1);
    return own.size() == extension.size() &&
           std::equal(own.begin(), own.end(), extension.begin(),
                      [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
}
