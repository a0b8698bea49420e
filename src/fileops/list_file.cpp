#include <fstream>

#include "fileops/file_commands.h"
#include "fileops/host_path.h"
#include "platform/cp437.h"
#include "screen/input_field.h"

namespace {

constexpr int ListNameWidth = 60;

std::string ListLines(const Trov& app) {
    std::string lines;
    for (const FileEntry& entry : app.List.FileList) {
        if (IsTagged(entry)) lines += Cp437::ToUtf8(entry.Text.substr(1, 12)) + "\r\n";
    }
    return lines;
}

// Only a plain file that may be written is replaced: never a read-only file,
// nor a fifo or device that would block or swallow the list.
bool MayReplace(const FileSystem& files, const std::string& hostPath) {
    if (!files.Exists(hostPath)) return true;
    FileDetails details;
    if (files.IsDirectory(hostPath) || files.Details(hostPath, details) != 0) return false;
    return (details.Attributes & (Attribute::ReadOnly | Attribute::System)) == 0;
}

}  // namespace

void MakeListFile(Trov& app) {
    PromptAnswer answer = AskOnStatusLine(app.Con, "list file: ", "", ListNameWidth);
    if (answer.Abandoned() || answer.Text.empty()) return;
    const FileSystem& files = app.Io.Files;
    std::optional<std::string> path = ResolveTyped(files, answer.Text);
    if (!path || !MayReplace(files, *path)) return;
    // A file that cannot be created is simply missing afterwards.
    std::ofstream out(*path, std::ios::binary | std::ios::trunc);
    if (out) out << ListLines(app);
}
