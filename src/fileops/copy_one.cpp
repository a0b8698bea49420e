#include "fileops/copy_one.h"

#include <cerrno>
#include <functional>

#include "fileops/copy_progress.h"
#include "fileops/dos_error.h"
#include "platform/cp437.h"
#include "platform/drive_map.h"
#include "platform/shown_text.h"
#include "screen/input_field.h"
#include "screen/screen_writer.h"

namespace {

// The host directory a target names: it must be a directory, or a drive. A
// directory chosen in the tree is found by its own name, not by the text
// shown for it.
int TargetDirectory(const FileSystem& files, const CopyRun& run, std::string& hostDir) {
    bool chosen = !run.Chosen.empty();
    char drive = DosPath::DriveOf(chosen ? run.Chosen : run.Target);
    if (drive != 0 && !files.HasDrive(drive)) return DosError::InvalidDrive;
    std::optional<std::string> host = chosen ? files.Resolve(run.Chosen)
                                             : files.ResolveTyped(run.Target);
    if (!host || !files.IsDirectory(*host)) return DosError::PathNotFound;
    hostDir = *host;
    return 0;
}

// The target directory is found once a run (the copy tells when it has gone).
int FindTarget(const FileSystem& files, CopyRun& run) {
    if (!run.TargetHost.empty()) return 0;
    return TargetDirectory(files, run, run.TargetHost);
}

// Asks before a file of the target's name is replaced; a directory of that
// name is left for the copy to refuse. The file itself is never replaced.
bool MayWrite(Trov& app, CopyRun& run, const std::string& targetHost, const std::string& targetName) {
    const FileSystem& files = app.Io.Files;
    if (!files.Exists(targetHost) || files.IsDirectory(targetHost)) return true;
    if (files.SameFile(run.Source, targetHost)) {
        run.OntoItself = true;
        return false;
    }
    ShowStatusText(app.Con, targetName + " exists, overwrite?");
    return AskYesNo(app.Con);
}

// A target directory that went away during the run is a path not found.
int CopyData(Trov& app, CopyRun& run, const std::string& targetHost) {
    CopyProgress progress(app.Con);
    int error = app.Io.Files.CopyFile(run.Source, targetHost, std::ref(progress), run.Move);
    if (error == ENOENT && !app.Io.Files.IsDirectory(run.TargetHost)) return DosError::PathNotFound;
    return DosErrorNumber(error);
}

// The target as the messages show it, in lower case: as typed, or a
// directory chosen in the tree by its own name.
std::string ShownTarget(const CopyRun& run) {
    if (run.Chosen.empty()) return Shown::Safe(Cp437::Lower(run.Target));
    std::string chosen = Shown::Safe(Cp437::Lower(run.Chosen));
    AppendBackslash(chosen);
    return chosen;
}

}  // namespace

void AppendBackslash(std::string& target) {
    if (target.empty() || (target.back() != '\\' && target.back() != ':')) target += '\\';
}

// The source is not looked up first: opening it for the copy meets every
// failure a search would, and a missing file is "file not found" either way.
void CopyOne(Trov& app, const FileEntry& entry, CopyRun& run) {
    AppendBackslash(run.Target);
    run.Declined = run.OntoItself = false;
    run.Source = app.Io.Files.InCurrentDirectory(entry.RealName);
    run.Failure = FindTarget(app.Io.Files, run);
    if (run.Failure != 0) {
        run.Declined = true;
        return;
    }
    // The typed target in lower case, and the file as it can be told apart.
    std::string name = SpokenName(entry);
    std::string targetName = ShownTarget(run) + name;
    std::string targetHost = HostPath::Join(run.TargetHost, entry.RealName);
    if (!MayWrite(app, run, targetHost, targetName)) {
        run.Declined = true;
        return;
    }
    ShowStatusText(app.Con, "copying: " + name + " to " + targetName);
    run.Failure = CopyData(app, run, targetHost);
    if (run.Failure == 0) ++run.Copied;
}
