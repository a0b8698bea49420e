#include "tree/config_file.h"

#include <cerrno>
#include <optional>

#include "screen/screen_writer.h"
#include "tree/config_format.h"
#include "tree/config_location.h"
#include "tree/config_notices.h"
#include "tree/config_trust.h"
#include "tree/scan_tree.h"
#include "tree/tree_lines.h"
#include "tree/trust_store.h"

namespace {
constexpr std::string_view WritingMessage = "writing tree structure and configuration to \\trov.cfg...";

// A file without tree lines still gives the display one real line to show
// and choose: the drive's root.
std::vector<TreeEntry> RootOnly(char drive) { return {RootEntry(drive)}; }

bool SameAsInEffect(const Trov& app, const ConfigContent& content) {
    return content.EditorName == app.Editor.EditorName &&
           content.EditorSwitches == app.Editor.EditorSwitches;
}

// The editor's name is a command to run: it is taken only from the very
// content this user's TROV wrote in this root, in a file nobody else can
// have changed since. Ignoring settings equal to those in effect changes
// nothing, so nothing is said then.
void TakeEditorSettings(Trov& app, const std::string& hostPath, std::string_view bytes,
                        ConfigContent& content) {
    if (!content.HasEditorLine) return;
    const FileSystem& files = app.Io.Files;
    if (!TrustedOwner(files, hostPath) || !WrittenByThisUser(files, files.HostRoot(), bytes)) {
        if (!SameAsInEffect(app, content))
            TellConfigNoticeOnce(app, hostPath, std::string(UntrustedNotice));
        return;
    }
    app.Editor.EditorName = std::move(content.EditorName);
    app.Editor.EditorSwitches = std::move(content.EditorSwitches);
}

void LoadConfig(Trov& app, const std::string& hostPath, std::string_view bytes) {
    ConfigContent content = ParseConfig(bytes);
    TakeEditorSettings(app, hostPath, bytes, content);
    KeepOwnDrive(content.Tree, app.Io.Files.CurrentDrive());
    app.Tree.Tree = std::move(content.Tree);
    if (app.Tree.Tree.empty()) app.Tree.Tree = RootOnly(app.Io.Files.CurrentDrive());
}

struct SaveResult {
    int FileError = 0;    // the file itself was not written
    int RecordError = 0;  // written, but not recorded as this user's
};

// The file goes out with only its owner allowed to write it, so that the
// next start trusts what this one wrote, whatever the umask or the old mode.
SaveResult Save(Trov& app) {
    HideCursor(app.Con);
    ShowStatus(app.Con, WritingMessage);
    const FileSystem& files = app.Io.Files;
    std::string target = ConfigTarget(files);
    std::string bytes = FormatConfig(app.Editor.EditorName, app.Editor.EditorSwitches, app.Tree.Tree);
    SaveResult result;
    result.FileError = target.empty()
                           ? ENOENT
                           : files.ReplaceFile(target, bytes, FileSystem::WriteAccess::OwnerOnly);
    if (result.FileError == 0) result.RecordError = RecordWritten(files, files.HostRoot(), bytes);
    ClearStatus(app.Con);
    return result;
}

bool ReadOnlyConfig(const FileSystem& files) {
    std::optional<std::string> config = FindConfig(files);
    FileDetails details;
    return config && files.Details(*config, details) == 0 &&
           (details.Attributes & Attribute::ReadOnly) != 0;
}

void TellSaveFailure(Trov& app, const SaveResult& result) {
    if (result.FileError != 0)
        TellConfigNotice(app, NotWrittenNotice(result.FileError, ReadOnlyConfig(app.Io.Files)));
    else if (result.RecordError != 0) TellConfigNotice(app, NotRecordedNotice(result.RecordError));
}

bool RootTakesNoFile(int error) { return error == EACCES || error == EROFS; }
}  // namespace

void ReadTree(Trov& app) {
    app.Tree.TreeIndex = 1;
    app.Tree.Shortened.clear();
    std::optional<std::string> config = FindConfig(app.Io.Files);
    std::string bytes;
    int error = config ? app.Io.Files.ReadSmallFile(*config, bytes) : ENOENT;
    if (error == 0) return LoadConfig(app, *config, bytes);
    ScanTree(app);
    if (config) TellConfigNoticeOnce(app, *config, NotUsedNotice(error));
}

void WriteConfig(Trov& app) { TellSaveFailure(app, Save(app)); }

void WriteFreshTree(Trov& app) {
    if (ReadOnlyConfig(app.Io.Files)) return ReadTree(app);
    ScanTree(app);
    SaveResult result = Save(app);
    if (!RootTakesNoFile(result.FileError)) return TellSaveFailure(app, result);
    if (FindConfig(app.Io.Files)) ReadTree(app);
}
