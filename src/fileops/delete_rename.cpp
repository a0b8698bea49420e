#include <algorithm>

#include "fileops/file_commands.h"
#include "platform/drive_map.h"
#include "screen/input_field.h"

namespace {
constexpr int NewNameWidth = 60;
}  // namespace

void DeleteTagged(Trov& app) {
    const FileSystem& files = app.Io.Files;
    for (const FileEntry& entry : app.List.FileList) {
        // A file that is gone already, or that the system keeps (read-only),
        // simply stays as the next reading shows it.
        if (IsTagged(entry)) files.DeleteFile(files.InCurrentDirectory(entry.RealName));
    }
}

void RenameHighlighted(Trov& app) {
    PromptAnswer answer = AskOnStatusLine(app.Con, "rename file: ", "", NewNameWidth);
    if (answer.Abandoned() || answer.Text.empty() || app.List.CurrentRealName.empty()) return;
    const FileSystem& files = app.Io.Files;
    // A rename moves a file within its drive, never onto another one.
    char drive = DosPath::DriveOf(answer.Text);
    if (drive != 0 && drive != files.CurrentDrive()) return;
    std::optional<std::string> to = files.ResolveTyped(answer.Text);
    if (!to) return;
    // Refused, like every failure here, silently: the list shows the old name.
    files.RenameFile(files.InCurrentDirectory(app.List.CurrentRealName), *to);
}
