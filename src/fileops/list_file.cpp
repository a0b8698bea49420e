#include <unordered_map>

#include "fileops/file_commands.h"
#include "platform/cp437.h"
#include "platform/shown_text.h"
#include "screen/input_field.h"

namespace {

constexpr int ListNameWidth = 60;

// The short lower-case line names its file unless another file of the list
// has the same line, or the page lacks glyphs for the name; those files are
// written by their names on disk, padded to the same 12 columns.
std::string ListLines(const Trov& app) {
    std::unordered_map<std::string, int> uses;
    for (const FileEntry& entry : app.List.FileList) ++uses[NameField(entry)];
    std::string lines;
    for (const FileEntry& entry : app.List.FileList) {
        if (!IsTagged(entry)) continue;
        std::string field = NameField(entry);
        bool clear = uses[field] == 1 && Cp437::FromUtf8(entry.RealName).find('?') == std::string::npos;
        std::string name = clear ? Cp437::ToUtf8(field) : Shown::Safe(entry.RealName);
        int width = Shown::Width(name);
        lines += name + std::string(width < NameFieldWidth ? NameFieldWidth - width : 0, ' ') + "\r\n";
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
