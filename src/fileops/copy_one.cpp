#include "fileops/copy_one.h"

#include <cerrno>
#include <functional>

#include "fileops/copy_progress.h"
#include "fileops/dos_error.h"
#include "fileops/host_path.h"
#include "platform/cp437.h"
#include "screen/input_field.h"
#include "screen/screen_writer.h"

namespace {

// The host directory a target names: it must be a directory, or a drive.
int TargetDirectory(const FileSystem& files, const std::string& target, std::string& hostDir) {
    char drive = TypedDrive(target);
    if (drive != 0 && !files.HasDrive(drive)) return DosError::InvalidDrive;
    std::optional<std::string> host = ResolveTyped(files, target);
    if (!host || !files.IsDirectory(*host)) return DosError::PathNotFound;
    hostDir = *host;
    return 0;
}

// Asks before a file of the target's name is replaced; a directory of that
// name is left for the copy to refuse.
bool MayWrite(Trov& app, const std::string& targetHost, const std::string& targetName) {
    const FileSystem& files = app.Io.Files;
    if (!files.Exists(targetHost) || files.IsDirectory(targetHost)) return true;
    ShowStatus(app.Con, Cp437::Lower(targetName) + " exists, overwrite?");
    return AskYesNo(app.Con);
}

// Finds the source; only a failure other than its absence stops the run here,
// a missing source fails in the copy itself.
bool SourceReadable(Trov& app, CopyRun& run) {
    FileDetails details;
    int error = app.Io.Files.Details(run.Source, details);
    if (error != 0 && error != ENOENT) run.Failure = DosErrorNumber(error);
    return run.Failure == 0;
}

}  // namespace

void AppendBackslash(std::string& target) {
    if (target.empty() || (target.back() != '\\' && target.back() != ':')) target += '\\';
}

void CopyOne(Trov& app, const FileEntry& entry, CopyRun& run) {
    const FileSystem& files = app.Io.Files;
    AppendBackslash(run.Target);
    run.Declined = true;
    run.OntoItself = false;
    run.Source = InCurrentDirectory(files, entry.RealName);
    if (!SourceReadable(app, run)) return;
    std::string hostDir;
    run.Failure = TargetDirectory(files, run.Target, hostDir);
    if (run.Failure != 0) return;
    run.Declined = false;

    std::string name = EntryName(entry);
    std::string targetName = run.Target + name;
    std::string targetHost = HostJoin(hostDir, entry.RealName);
    if (files.SameFile(run.Source, targetHost)) {
        run.OntoItself = run.Declined = true;
        return;
    }
    if (!MayWrite(app, targetHost, targetName)) {
        run.Declined = true;
        return;
    }
    ShowStatus(app.Con, "copying: " + name + " to " + Cp437::Lower(targetName));
    CopyProgress progress(app.Con);
    int error = files.CopyFile(run.Source, targetHost, std::ref(progress), run.Move);
    run.Failure = DosErrorNumber(error);
    if (error == 0) ++run.Copied;
}
