#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// DOS-style drives over host directories: drive letters, per-drive current
// directories, DOS path strings, 8.3-style display names and attributes.
// Every failure comes back as an errno value (0 is success); nothing throws.

namespace Attribute {
constexpr std::uint8_t ReadOnly = 0x01;
constexpr std::uint8_t Hidden = 0x02;
constexpr std::uint8_t System = 0x04;
constexpr std::uint8_t Archive = 0x20;
}  // namespace Attribute

struct FileDetails {
    int Year = 1980, Month = 1, Day = 1;   // local time of the last change
    int Hour = 0, Minute = 0, Second = 0;  // Second is even
    std::uint64_t Size = 0;
    std::uint8_t Attributes = 0;  // Attribute:: bits
};

class KeptNames;

struct DirectoryEntry {
    std::string RealName;      // the name as the host stores it; every call uses it
    std::string DisplayName;   // at most 12 code page 437 characters, lower case
    bool IsDirectory = false;  // also a link to a directory
    bool IsLink = false;
    FileDetails Details;
};

// One subdirectory as a tree scan needs it, without looking at any file.
struct SubdirectoryEntry {
    std::string RealName;
    bool IsLink = false;    // a link to a directory: to be shown, never descended
    bool IsSystem = false;  // on a pseudo file system such as proc or sysfs
};

// Who may have put a file's content there, for deciding whether to trust it.
struct FileOwnership {
    bool OwnedByUser = false;  // the effective user of this process
    bool OwnedByRoot = false;
    bool GroupMayWrite = false;
    bool OthersMayWrite = false;
};

struct DriveRoot {
    char Letter;           // 'A' to 'Z'
    std::string HostRoot;  // absolute, without a trailing slash ("/" for the root)
};

// Reads a drive map such as "C=/home/ann;D=/mnt/usb". Entries that cannot be
// used are left out and described in `rejected`.
std::vector<DriveRoot> ParseDriveMap(std::string_view text, std::vector<std::string>& rejected);

// The name as TROV shows it: whole and lower case up to 12 characters, else
// shortened with '~'; code page 437 glyphs, '?' for what has none.
std::string DisplayName(std::string_view realName);
// The same for a name column of `cells` (12 or more) on a wider screen.
std::string DisplayName(std::string_view realName, std::size_t cells);
// The name as the screen shows it, UTF-8 by the one rule of shown text: in
// its own script, lower case unless `asOnDisk`, whole when it fits `cells`
// columns, else cut with '~' so that its extension and the end of its stem
// stay ("report-2024-01.txt" -> "re~24-01.txt"), never through a character.
std::string ShownName(std::string_view realName, bool asOnDisk = false, int cells = 12);

class FileSystem {
public:
    using Progress = std::function<void(std::uint64_t done, std::uint64_t total)>;

    // `startDir` (a host path) decides the current drive and its directory.
    FileSystem(std::vector<DriveRoot> drives, const std::string& startDir);
    // TROV_DRIVES (default C=$HOME;Z=/) and the working directory; bad map
    // entries are reported once on standard error, and in `notes`, one short
    // line each, when given.
    static FileSystem FromEnvironment(std::vector<std::string>* notes = nullptr);

    const std::vector<DriveRoot>& Drives() const;
    bool HasDrive(char letter) const;
    char CurrentDrive() const;
    // Makes the drive current, back in its own current directory.
    int SelectDrive(char letter);
    // "\" or "\Proj\Src": the directory of a drive (0: the current one), as
    // the host spells it; empty for an unmapped drive.
    std::string CurrentDirectory(char drive = 0) const;
    // The host directory a drive (0: the current one) maps; empty for an unmapped one.
    std::string HostRoot(char drive = 0) const;
    // "C:\Proj\Src" of the current drive.
    std::string CurrentDosPath() const;
    std::string HostCurrentDirectory() const;

    // The host path a typed DOS path names. Components match exactly first,
    // then ignoring case; a last component that does not exist is kept as
    // typed, so targets can be named. Empty when a drive or directory on the
    // way is missing.
    std::optional<std::string> Resolve(std::string_view typed) const;
    // "C:\Proj" for a host path under a drive root; empty otherwise.
    std::string DosPathOf(const std::string& hostPath) const;
    // Changes the directory of the typed drive (else the current one) and
    // makes that drive current; the process follows. A failure changes nothing.
    int ChangeDirectory(std::string_view typed);

    // Resolve for a path the user typed on the screen, as UTF-8.
    std::optional<std::string> ResolveTyped(std::string_view typed) const;
    // The host path of a file of the current directory, by its name on disk.
    std::string InCurrentDirectory(std::string_view realName) const;

    // One pass over a directory: every entry except "." and "..", in the
    // order the host lists them.
    int ListDirectory(const std::string& hostDir, std::vector<DirectoryEntry>& entries) const;
    static constexpr unsigned MaxListingThreads = 8;
    // One a processor this process may run on, up to MaxListingThreads.
    static unsigned ListingThreads();
    using ListingVisitor =
        std::function<void(unsigned thread, std::size_t place, DirectoryEntry& entry)>;
    using ListingDone = std::function<void(unsigned thread)>;
    // The same pass on up to MaxListingThreads threads, which look names up
    // while the rest are still being read. `take` gets each entry on the
    // thread that looked it up, several at the same time: `thread` (below
    // MaxListingThreads) tells them apart, `place` is the entry's position in
    // the host's order. It may take the entry's strings. `done`, when given,
    // is called on each of those threads after its last entry. An entry that
    // vanished before its lookup is left out; after an error the entries
    // read until then have been taken.
    int ListDirectory(const std::string& hostDir, const ListingVisitor& take,
                      const ListingDone& done = {}) const;
    int Details(const std::string& hostPath, FileDetails& details) const;
    // Bytes available to the user on a drive (0: the current one); 0 on failure.
    std::uint64_t FreeBytes(char drive = 0) const;
    // Any entry counts, a link that leads nowhere too.
    bool Exists(const std::string& hostPath) const;
    bool IsDirectory(const std::string& hostPath) const;
    // True when both paths reach the same file (links included).
    bool SameFile(const std::string& a, const std::string& b) const;

    // Copies a regular file keeping its time of last change. A target left
    // incomplete (a full disk, a read error) is removed; a file being replaced
    // stays as it was. `flush` makes the copy durable before success is
    // reported. Refused: a read-only target (EACCES), a directory (EISDIR),
    // the source itself (EINVAL), a file that is not regular (EPERM; a fifo
    // or a device is not even opened).
    int CopyFile(const std::string& from, const std::string& to, const Progress& progress = {},
                 bool flush = false) const;
    // Refuses read-only files (EACCES), as DOS does, also for root.
    int DeleteFile(const std::string& hostPath) const;
    // Never replaces an existing file (EEXIST).
    int RenameFile(const std::string& from, const std::string& to) const;

    static constexpr std::size_t SmallFileLimit = std::size_t{1} << 20;
    // The whole content of a regular file (a link to one counts) of at most
    // `limit` bytes. Refused: a larger file (EFBIG), a directory (EISDIR),
    // what is not a regular file (EPERM; a fifo or a device is not opened).
    // `content` is empty after a failure.
    int ReadSmallFile(const std::string& hostPath, std::string& content,
                      std::size_t limit = SmallFileLimit) const;
    // Creates a file with `content`, or replaces an existing one as a whole:
    // readers see the old file or the new one, never a mix, and after a
    // failure (a full disk) the old file is still there, unchanged. A new
    // file gets 0644 less the umask; a replaced one keeps its mode and, where
    // the user may give it, its owner. Refused with nothing changed: a
    // read-only file (EACCES, also for root), a link (ELOOP, so nothing is
    // written through one), a directory (EISDIR), a fifo or device (EPERM).
    // A directory that takes no new names cannot hold the temporary file, so
    // its files cannot be replaced either. With OwnerOnly, the owner may read
    // and write the new file and nobody else may write it, whatever the old
    // one allowed.
    enum class WriteAccess { AsBefore, OwnerOnly };
    int ReplaceFile(const std::string& hostPath, std::string_view content,
                    WriteAccess access = WriteAccess::AsBefore) const;
    // Owner and write permissions of the file a path leads to, links followed.
    int Ownership(const std::string& hostPath, FileOwnership& ownership) const;
    // The subdirectories of a directory in the order the host lists them,
    // hidden ones included, "." and ".." left out; links to directories are
    // marked as links. No file is looked at where the host tells the type.
    // After an error the entries read until then are kept.
    int ListSubdirectories(const std::string& hostDir,
                           std::vector<SubdirectoryEntry>& subdirectories) const;

private:
    struct Drive {
        DriveRoot Root;
        std::string Current;  // host path of the drive's current directory
    };
    const Drive* FindDrive(char letter) const;
    Drive* FindDrive(char letter);
    // The drive whose root is the longest prefix of a host path.
    const Drive* DriveOfHost(const std::string& hostPath) const;
    // Makes the process enter the drive's directory, or the nearest one above it.
    int EnterDirectory(Drive& drive);
    std::optional<std::string> MatchComponent(const std::string& dir, const std::string& typed) const;
    std::optional<std::string> FindInCurrentDirectory(const std::string& typed) const;
    std::vector<Drive> drives_;
    std::vector<DriveRoot> roots_;  // the same drives, as Drives() hands them out
    char current_ = 0;
    // The current directory's names as the last look for subdirectories read
    // them, for the listing that follows it.
    std::shared_ptr<KeptNames> kept_;
};
