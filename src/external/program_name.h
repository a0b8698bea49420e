#pragma once
#include <string_view>

// True when the shown name holds the text anywhere.
inline bool NameHolds(std::string_view shownName, std::string_view part) {
    return shownName.find(part) != std::string_view::npos;
}
