#include "fileops/file_commands.h"
#include "platform/cp437.h"
#include "screen/input_field.h"

namespace {

constexpr int ListNameWidth = 60;

std::string ListLines(const Trov& app) {
    std::string lines;
    for (const FileEntry& entry : app.List.FileList) {
        if (IsTagged(entry)) lines += Cp437::ToUtf8(NameField(entry)) + "\r\n";
    }
    return lines;
}

}  // namespace

void MakeListFile(Trov& app) {
    PromptAnswer answer = AskOnStatusLine(app.Con, "list file: ", "", ListNameWidth);
    if (answer.Abandoned() || answer.Text.empty()) return;
    const FileSystem& files = app.Io.Files;
    std::optional<std::string> path = files.ResolveTyped(answer.Text);
    // A read-only file, a link, a fifo or a device is never written; what
    // cannot be created is simply missing afterwards.
    if (path) files.ReplaceFile(*path, ListLines(app));
}
