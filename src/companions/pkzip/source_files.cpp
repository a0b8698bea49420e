#include "companions/pkzip/source_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unordered_map>

#include "companions/pkzip/interrupt.h"
#include "companions/shared/printable.h"
#include "platform/drive_map.h"

namespace {
struct Collector {
    // Who has a stored name: one file reached by two paths is still one.
    struct Claim {
        std::string HostPath;
        dev_t Device;
        ino_t Inode;
    };
    const ArchiveFile& Archive;
    bool Recurse;
    std::vector<SourceFile>& Sources;
    std::unordered_map<std::string, Claim> Taken;

    // Empty, or why the run cannot go on: another file has the stored name,
    // and an archive cannot tell them apart.
    std::string Add(const std::string& hostPath, std::string storedName, const struct stat& info) {
        if (Archive.IsSameFile(info) || storedName.empty()) return {};
        auto [taken, fresh] = Taken.try_emplace(storedName, Claim{hostPath, info.st_dev, info.st_ino});
        if (!fresh) {
            const Claim& first = taken->second;
            if (first.Device == info.st_dev && first.Inode == info.st_ino) return {};
            return "two files would be stored as " + storedName + ": " + first.HostPath + " and " +
                   hostPath;
        }
        SourceFile file{hostPath,
                        std::move(storedName),
                        S_ISDIR(info.st_mode),
                        S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0,
                        info.st_mtime,
                        info.st_mode};
        Sources.push_back(std::move(file));
        return {};
    }
    std::string Walk(const std::string& dir, const std::string& storedDir);
    std::string Named(const std::string& typed, const std::string& hostPath,
                      const std::string& storedName);
};

void Skipping(const std::string& storedName, const char* why) {
    std::printf("  skipping: %s (%s)\n", Printable(storedName).c_str(), why);
}

std::string Problem(const std::string& what, const std::string& name, int error) {
    return what + " " + name + ": " + std::strerror(error);
}

// A name in a directory and what lstat says of it, or stat for a link.
struct Listed {
    std::string Name;
    struct stat Info {};
    bool Link = false;
    bool Found = false;  // else gone since it was listed, or a link that leads nowhere
};

// The entries of one directory in byte order, so archives come out the same
// whatever order the host lists them in. They are looked at by their name in
// the open directory, not by a path that is looked up again each time; the
// directory is closed before those below it are opened, so a deep tree does
// not hold a descriptor for each level.
int ListSorted(const std::string& dir, std::vector<Listed>& entries) {
    DIR* handle = ::opendir(dir.c_str());
    if (handle == nullptr) return errno;
    errno = 0;
    while (const dirent* entry = ::readdir(handle)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") entries.push_back({std::move(name)});
    }
    if (int error = errno) {
        ::closedir(handle);
        return error;
    }
    std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.Name < b.Name; });
    int fd = ::dirfd(handle);
    for (Listed& entry : entries) {
        const char* name = entry.Name.c_str();
        entry.Found = ::fstatat(fd, name, &entry.Info, AT_SYMLINK_NOFOLLOW) == 0;
        entry.Link = entry.Found && S_ISLNK(entry.Info.st_mode);
        if (entry.Link) entry.Found = ::fstatat(fd, name, &entry.Info, 0) == 0;
    }
    ::closedir(handle);
    return 0;
}

// Links to directories are not followed, so no tree leads back into itself.
std::string Collector::Walk(const std::string& dir, const std::string& storedDir) {
    std::vector<Listed> entries;
    if (int error = ListSorted(dir, entries)) return Problem("cannot read the directory", dir, error);
    for (const Listed& entry : entries) {
        if (Interrupted()) return "interrupted";
        std::string stored = storedDir + entry.Name;
        const struct stat& info = entry.Info;
        if (!entry.Found && !entry.Link) continue;  // gone since it was listed
        std::string path = HostPath::Join(dir, entry.Name);
        if (!entry.Found) {
            Skipping(stored, "a link that leads nowhere");
        } else if (S_ISDIR(info.st_mode) && entry.Link) {
            Skipping(stored, "a link to a directory");
        } else if (S_ISDIR(info.st_mode)) {
            if (std::string problem = Add(path, stored + "/", info); !problem.empty()) return problem;
            if (std::string problem = Walk(path, stored + "/"); !problem.empty()) return problem;
        } else if (S_ISREG(info.st_mode)) {
            if (std::string problem = Add(path, stored, info); !problem.empty()) return problem;
        } else {
            Skipping(stored, "not a regular file");
        }
    }
    return {};
}

std::string Collector::Named(const std::string& typed, const std::string& hostPath,
                             const std::string& storedName) {
    struct stat info {};
    if (::stat(hostPath.c_str(), &info) != 0) return Problem("cannot find", typed, errno);
    if (S_ISREG(info.st_mode)) return Add(hostPath, storedName, info);
    if (!S_ISDIR(info.st_mode)) return typed + " is not a regular file";
    // Named or met inside a tree, a link to a directory is passed over alike.
    struct stat own {};
    if (::lstat(hostPath.c_str(), &own) == 0 && S_ISLNK(own.st_mode)) {
        Skipping(storedName.empty() ? typed : storedName, "a link to a directory");
        return {};
    }
    if (!Recurse) {
        Skipping(storedName.empty() ? "." : storedName, "a directory; -r zips what it holds");
        return {};
    }
    std::string storedDir = storedName.empty() ? "" : storedName + "/";
    if (!storedDir.empty())
        if (std::string problem = Add(hostPath, storedDir, info); !problem.empty()) return problem;
    return Walk(hostPath, storedDir);
}
}  // namespace

std::string StoredNameOf(const std::string& hostPath, const std::string& workingDirectory) {
    if (HostPath::IsUnder(hostPath, workingDirectory))
        return HostPath::Below(hostPath, workingDirectory);
    return hostPath == "/" ? std::string() : HostPath::LastName(hostPath);
}

std::string CollectSources(const TypedNames& names, const std::vector<std::string>& typed, bool recurse,
                           const ArchiveFile& archive, std::vector<SourceFile>& sources) {
    Collector collector{archive, recurse, sources, {}};
    for (const std::string& name : typed) {
        if (Interrupted()) return "interrupted";
        auto hostPath = names.HostPathOf(name);
        if (!hostPath) return Problem("cannot find", name, ENOENT);
        std::string stored = StoredNameOf(*hostPath, names.WorkingDirectory());
        std::string problem = collector.Named(name, *hostPath, stored);
        if (!problem.empty()) return problem;
    }
    return {};
}
