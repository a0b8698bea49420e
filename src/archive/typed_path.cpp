/*
 * Resolves a typed path by trying it whole, then calling itself on the parent until a directory
 * resolves, and joins the remaining names back on as typed on the way out.
 */
#include "archive/typed_path.h"

#include "platform/cp437.h"
#include "platform/drive_map.h"

std::optional<std::string> TypedHostPath(const FileSystem& files, std::string_view typed) {
    if (auto found = files.ResolveTyped(typed)) return found;
    std::size_t driveEnd = DosPath::DriveOf(typed) != 0 ? 2 : 0;
    std::size_t cut = typed.find_last_of("\\/");
    if (cut == std::string_view::npos || cut < driveEnd) return std::nullopt;
    std::string_view last = typed.substr(cut + 1);
    // The root itself keeps its separator: "c:\" and "\", never "c:".
    std::string_view parent = typed.substr(0, cut == driveEnd ? cut + 1 : cut);
    // A root that did not resolve is its own parent; stopping here keeps the recursion from going
    // on forever.
    if (parent.size() == typed.size()) return std::nullopt;
    if (last.empty()) return TypedHostPath(files, parent);
    if (last == "." || last == "..") return std::nullopt;
    std::optional<std::string> dir = TypedHostPath(files, parent);
    if (!dir) return std::nullopt;
    return HostPath::Join(*dir, std::string(last));
}
