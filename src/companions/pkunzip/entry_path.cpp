/*
 * Decides from text alone, without looking at the disk, where an archive name may land below the
 * target and whether a symbolic link would lead out of it. Both checks split paths by the same
 * rule, so "./a//b" counts as the two components of "a/b".
 */
#include "companions/pkunzip/entry_path.h"

#include <vector>

namespace pkunzip {

namespace {

// The components between slashes, empty ones and "." left out.
std::vector<std::string_view> Components(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (!part.empty() && part != ".") parts.push_back(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

std::string Joined(const std::vector<std::string_view>& parts, std::size_t from) {
    std::string path;
    for (std::size_t i = from; i < parts.size(); ++i) {
        if (!path.empty()) path += '/';
        path += parts[i];
    }
    return path;
}

}  // namespace

// The result is a view into the argument, so that string must outlive it. A path without a slash
// gives an empty view, which ends a walk up the parents.
std::string_view ParentOf(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

Placement PlaceEntry(std::string_view name, bool junkDirectories) {
    if (name.empty()) return {"", "refused, the entry has no name"};
    if (name.front() == '/') return {"", "refused, an absolute name"};
    std::vector<std::string_view> parts = Components(name);
    for (std::string_view part : parts)
        if (part == "..") return {"", "refused, the name leads out of the target"};
    if (parts.empty()) return {};
    if (junkDirectories) return {std::string(parts.back()), ""};
    return {Joined(parts, 0), ""};
}

std::string LinkRefusal(std::string_view placedPath, std::string_view target) {
    if (target.empty()) return "refused, the link leads nowhere";
    if (target.front() == '/') return "refused, the link leads out of the target";
    // The depth counts the link's own name, hence the depth - 1 below: a link at "a/b/l" has depth
    // 3 and may climb twice, so "../../x" passes and "../../../x" is refused. Testing for 0 first
    // keeps the unsigned subtraction from wrapping.
    std::size_t depth = Components(placedPath).size();
    std::size_t climbs = 0;
    bool descended = false;
    for (std::string_view part : Components(target)) {
        if (part != "..") {
            descended = true;
        } else if (descended) {
            return "refused, the link climbs out of a linked directory";
        } else {
            ++climbs;
        }
    }
    if (depth == 0 || climbs > depth - 1) return "refused, the link leads out of the target";
    return {};
}

}  // namespace pkunzip
