#include "platform/name_in_directory.h"

#include <dirent.h>

#include "platform/ascii_case.h"

std::optional<std::string> FindIgnoringCase(const std::string& dir, std::string_view wanted) {
    DIR* handle = ::opendir(dir.c_str());
    if (handle == nullptr) return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(handle)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == ".." || !SameIgnoringAsciiCase(name, wanted)) continue;
        if (!best || name < *best) best = std::string(name);
    }
    ::closedir(handle);
    return best;
}
