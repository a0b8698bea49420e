/*
 * Builds, creates and removes the list file that tells the archiver which tagged files to take.
 * TaggedNameLines turns the tagged entries into lines ending in CR LF, asking FieldLeadsBack
 * whether the listed field can stand for the file on disk. DeleteWorkList goes by the name alone,
 * so it belongs only after a CreateWorkList that succeeded.
 */
#include "archive/work_list.h"

#include "platform/cp437.h"
#include "platform/new_file.h"

namespace {
bool IsAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The 12-character field, when the archiver would find this very file by
// it: it takes a line whole when a file of that name exists, else trimmed.
bool FieldLeadsBack(const Trov& app, const FileEntry& entry, std::string_view field) {
    std::string typed(field.substr(0, field.find_last_not_of(' ') + 1));
    if (!IsAscii(field)) return false;
    std::string self = app.Io.Files.InCurrentDirectory(entry.RealName);
    std::string whole = app.Io.Files.InCurrentDirectory(field);
    // A file bearing the untrimmed name decides the matter alone: when it is not this entry, the
    // trimmed name is not tried, since the archiver would already have taken the other file.
    if (app.Io.Files.Exists(whole)) return whole == self;
    std::optional<std::string> found = app.Io.Files.Resolve(typed);
    return found && *found == self;
}
}  // namespace

bool WorkListTaken(const Trov& app) {
    std::optional<std::string> found = app.Io.Files.Resolve(WorkListName);
    return found && app.Io.Files.Exists(*found);
}

std::string TaggedNameLines(const Trov& app, int& left) {
    std::string lines;
    left = 0;
    for (const FileEntry& entry : app.List.FileList) {
        if (!IsTagged(entry)) continue;
        if (entry.RealName.find_first_of("\r\n") != std::string::npos) {
            ++left;
            continue;
        }
        std::string field = NameField(entry);
        lines += FieldLeadsBack(app, entry, field) ? field : entry.RealName;
        lines += "\r\n";
    }
    return lines;
}

bool CreateWorkList(const Trov& app, const std::string& text) {
    return CreateNewFile(app.Io.Files.InCurrentDirectory(WorkListName), text) == 0;
}

void DeleteWorkList(const Trov& app) {
    app.Io.Files.DeleteFile(app.Io.Files.InCurrentDirectory(WorkListName));
}
