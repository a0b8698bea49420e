/*
 * Keeps a table of drive letters over host directories, with a current directory for each and one
 * current drive, and turns host paths back into DOS spelling. The constructor fills the table and
 * picks the starting drive without moving the process; selecting a drive or changing directory
 * calls chdir first and records the new place once that has succeeded. Lookups by letter go
 * through FindDrive, where 0 means the current drive, and lookups by host path through
 * DriveOfHost.
 */
#include "platform/file_system.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/ascii_case.h"
#include "platform/drive_map.h"
#include "platform/kept_names.h"

namespace {
// "\" for the root, "\Proj\Src" below it.
std::string DosDirectory(const std::string& hostPath, const std::string& root) {
    std::string below = HostPath::Below(hostPath, root);
    for (char& c : below)
        if (c == '/') c = '\\';
    return "\\" + below;
}

bool HasDotComponent(const std::string& path) {
    for (const auto& part : DosPath::Components(path))
        if (part == "." || part == "..") return true;
    return false;
}

bool IsHostDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
}  // namespace

FileSystem::FileSystem(std::vector<DriveRoot> drives, const std::string& startDir)
    : kept_(std::make_shared<KeptNames>()) {
    for (auto& root : drives) {
        root.Letter = AsciiUpper(root.Letter);
        root.HostRoot = HostPath::Trimmed(root.HostRoot);
        drives_.push_back({root, root.HostRoot});
        roots_.push_back(root);
    }
    if (drives_.empty()) return;
    current_ = drives_.front().Root.Letter;
    // The link-free form first; else the start as spelled, which may run
    // through a link inside a drive.
    std::string start = HostPath::CanonicalDirectory(startDir).value_or("");
    const Drive* home = start.empty() ? nullptr : DriveOfHost(start);
    // A start spelled with "." or ".." is not taken as it stands, since its names alone do not
    // tell which directory it leads to.
    if (home == nullptr && !HasDotComponent(startDir)) {
        start = HostPath::Trimmed(startDir);
        home = DriveOfHost(start);
    }
    // No drive holds the start: the first drive stays current, in its root.
    if (home == nullptr) return;
    Drive* drive = FindDrive(home->Root.Letter);
    drive->Current = start;
    current_ = drive->Root.Letter;
}

const std::vector<DriveRoot>& FileSystem::Drives() const { return roots_; }

// FindDrive would read 0 as the current drive, so 0 is ruled out first.
bool FileSystem::HasDrive(char letter) const { return letter != 0 && FindDrive(letter) != nullptr; }

char FileSystem::CurrentDrive() const { return current_; }

const FileSystem::Drive* FileSystem::FindDrive(char letter) const {
    char wanted = letter == 0 ? current_ : AsciiUpper(letter);
    for (const auto& drive : drives_)
        if (drive.Root.Letter == wanted) return &drive;
    return nullptr;
}

FileSystem::Drive* FileSystem::FindDrive(char letter) {
    return const_cast<Drive*>(std::as_const(*this).FindDrive(letter));
}

const FileSystem::Drive* FileSystem::DriveOfHost(const std::string& hostPath) const {
    const Drive* best = nullptr;
    for (const auto& drive : drives_) {
        if (!HostPath::IsUnder(hostPath, drive.Root.HostRoot)) continue;
        // With C on /home/ann and Z on /, a path below /home/ann belongs to C, the longer root; of
        // two equal roots the one listed first stays.
        if (best == nullptr || drive.Root.HostRoot.size() > best->Root.HostRoot.size()) best = &drive;
    }
    return best;
}

// Tries the drive's directory, then its parents up to the root: with root /r and /r/a/b gone, /r/a
// is next, then /r. When the root fails too, its errno comes back and drive.Current is left as it
// was.
int FileSystem::EnterDirectory(Drive& drive) {
    // A directory removed meanwhile sends the drive to the nearest one still there.
    std::string dir = drive.Current;
    while (::chdir(dir.c_str()) != 0) {
        // Saved at once, because later calls may overwrite errno.
        int error = errno;
        if (dir == drive.Root.HostRoot || !HostPath::IsUnder(dir, drive.Root.HostRoot)) return error;
        dir = HostPath::Parent(dir);
        if (!HostPath::IsUnder(dir, drive.Root.HostRoot)) dir = drive.Root.HostRoot;
    }
    drive.Current = dir;
    return 0;
}

int FileSystem::SelectDrive(char letter) {
    Drive* drive = letter == 0 ? nullptr : FindDrive(letter);
    if (drive == nullptr) return ENODEV;
    // current_ changes only after the process has moved, so a failed switch leaves the old drive
    // current.
    if (int error = EnterDirectory(*drive)) return error;
    current_ = drive->Root.Letter;
    return 0;
}

std::string FileSystem::CurrentDirectory(char drive) const {
    const Drive* found = FindDrive(drive);
    return found == nullptr ? std::string() : DosDirectory(found->Current, found->Root.HostRoot);
}

std::string FileSystem::HostRoot(char drive) const {
    const Drive* found = FindDrive(drive);
    return found == nullptr ? std::string() : found->Root.HostRoot;
}

std::string FileSystem::CurrentDosPath() const {
    const Drive* found = FindDrive(0);
    if (found == nullptr) return {};
    return std::string(1, found->Root.Letter) + ":" + CurrentDirectory(found->Root.Letter);
}

std::string FileSystem::HostCurrentDirectory() const {
    const Drive* found = FindDrive(0);
    return found == nullptr ? std::string() : found->Current;
}

std::string FileSystem::DosPathOf(const std::string& hostPath) const {
    std::string path = HostPath::Trimmed(hostPath);
    const Drive* drive = DriveOfHost(path);
    const Drive* current = FindDrive(0);
    // Two letters on one root: the current drive names it.
    if (drive != nullptr && current != nullptr && current->Root.HostRoot == drive->Root.HostRoot)
        drive = current;
    if (drive == nullptr) return {};
    return std::string(1, drive->Root.Letter) + ":" + DosDirectory(path, drive->Root.HostRoot);
}

// A typed drive becomes current, unlike DOS CD, because the path command
// means "go there"; a failure changes nothing.
int FileSystem::ChangeDirectory(std::string_view typed) {
    char letter = DosPath::DriveOf(typed);
    Drive* drive = FindDrive(letter);
    if (drive == nullptr) return ENODEV;
    auto target = Resolve(typed);
    if (!target) return ENOENT;
    // Exists does not follow links, so a link that leads nowhere gives ENOTDIR, not ENOENT.
    if (!IsHostDirectory(*target)) return Exists(*target) ? ENOTDIR : ENOENT;
    // The last step that can fail; the drive's directory and the current letter are set after it,
    // so they keep matching the process.
    if (::chdir(target->c_str()) != 0) return errno;
    drive->Current = *target;
    current_ = drive->Root.Letter;
    return 0;
}
