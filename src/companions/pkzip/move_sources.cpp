/*
 * Deletes the files that were moved into an archive, once the archive is flushed. A failed flush
 * ends the run before the first deletion. A file that cannot be deleted is reported and turns the
 * status to ExitFailed, but the rest are still tried.
 */
#include "companions/pkzip/move_sources.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "companions/pkzip/zip_target.h"
#include "companions/shared/printable.h"
#include "platform/drive_map.h"

namespace {
int Sync(const std::string& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    // errno is saved before close, which may overwrite it.
    int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}
}  // namespace

int FlushToDisk(const std::string& hostPath) {
    if (int error = Sync(hostPath, 0)) return error;
    // The file's name lives in its directory: without this second flush a crash could lose the
    // name although the contents are on the disk.
    return Sync(HostPath::Parent(hostPath), O_DIRECTORY);
}

int RemoveMovedSources(const FileSystem& files, const std::string& archivePath,
                       const std::vector<PlannedEntry>& written,
                       const std::vector<SourceFile>& sources) {
    if (int error = FlushToDisk(archivePath)) {
        std::fprintf(stderr, "PKZIP: cannot flush %s to the disk: %s; the files are kept\n",
                     Printable(archivePath).c_str(), std::strerror(error));
        return ExitFailed;
    }
    int status = 0;
    // Goes by what was written, not by all sources: a file the plan left out stays on the disk.
    // Directories wait until their files are gone.
    for (const PlannedEntry& entry : written) {
        if (entry.Source->IsDirectory) continue;
        if (int error = files.DeleteFile(entry.Source->HostPath)) {
            std::fprintf(stderr, "PKZIP: cannot delete %s: %s\n",
                         Printable(entry.Source->StoredName).c_str(), std::strerror(error));
            status = ExitFailed;
        }
    }
    // Deepest first; one that still holds something stays.
    for (auto it = sources.rbegin(); it != sources.rend(); ++it)
        if (it->IsDirectory) ::rmdir(it->HostPath.c_str());
    return status;
}
