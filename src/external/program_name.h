#pragma once
#include <string>
#include <string_view>

#include "platform/drive_map.h"
#include "state/trov.h"

// True when the shown name holds the text anywhere.
inline bool NameHolds(std::string_view shownName, std::string_view part) {
    return shownName.find(part) != std::string_view::npos;
}

// The highlighted file's host path.
inline std::string HighlightedPath(const Trov& app) {
    return HostPath::Join(app.Io.Files.HostCurrentDirectory(), app.List.CurrentRealName);
}
