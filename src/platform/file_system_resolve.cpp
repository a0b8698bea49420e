#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ascii_case.h"
#include "platform/cp437.h"
#include "platform/drive_map.h"
#include "platform/file_descriptor.h"
#include "platform/file_system.h"
#include "platform/kept_names.h"
#include "platform/name_in_directory.h"

namespace {
// Split on '/' only: a host name may hold a backslash.
std::vector<std::string> HostComponents(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

std::string Assemble(const std::string& root, const std::vector<std::string>& parts) {
    std::string path = root;
    for (const auto& part : parts) path = HostPath::Join(path, part);
    return path;
}
}  // namespace

// The host spelling of one component: exactly as typed when it exists, else
// the same name in another case.
std::optional<std::string> FileSystem::MatchComponent(const std::string& dir,
                                                      const std::string& typed) const {
    struct stat info {};
    if (::lstat(HostPath::Join(dir, typed).c_str(), &info) == 0) return typed;
    if (errno != ENOENT) return std::nullopt;
    return dir == HostCurrentDirectory() ? FindInCurrentDirectory(typed) : FindIgnoringCase(dir, typed);
}

// The current directory may be big, and the tree and the file list read it
// next, so its names are kept for them.
std::optional<std::string> FileSystem::FindInCurrentDirectory(const std::string& typed) const {
    Descriptor fd;
    fd.Take(::open(HostCurrentDirectory().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat self {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &self) != 0) return std::nullopt;
    std::vector<NameBatch> batches;
    if (kept_->ReadAll(fd.Get(), self, batches) != 0) return std::nullopt;
    std::optional<std::string> best = FindIgnoringCase(batches, typed);
    kept_->Keep(self, std::move(batches));
    return best;
}

// `..` works on the names, never on the host's idea of a parent, so no path
// climbs out of the drive root, not even through a link.
std::optional<std::string> FileSystem::Resolve(std::string_view typed) const {
    char letter = DosPath::DriveOf(typed);
    const Drive* drive = FindDrive(letter);
    if (drive == nullptr || typed.find('\0') != std::string_view::npos) return std::nullopt;
    if (letter != 0) typed.remove_prefix(2);
    const std::string& root = drive->Root.HostRoot;
    std::vector<std::string> parts;
    if (typed.empty() || !DosPath::IsSeparator(typed.front()))
        parts = HostComponents(HostPath::Below(drive->Current, root));
    auto typedParts = DosPath::Components(typed);
    for (std::size_t i = 0; i < typedParts.size(); ++i) {
        const std::string& part = typedParts[i];
        bool last = i + 1 == typedParts.size();
        if (part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        std::string dir = Assemble(root, parts);
        auto match = MatchComponent(dir, part);
        if (!match && !last) return std::nullopt;
        if (!last && !IsDirectory(HostPath::Join(dir, *match))) return std::nullopt;
        parts.push_back(match.value_or(part));
    }
    return Assemble(root, parts);
}

std::optional<std::string> FileSystem::ResolveTyped(std::string_view typed) const {
    return Resolve(typed);
}

std::string FileSystem::InCurrentDirectory(std::string_view realName) const {
    return HostPath::Join(HostCurrentDirectory(), realName);
}
