#include "tree/config_file.h"

#include <algorithm>
#include <optional>

#include "platform/ascii_case.h"
#include "screen/screen_writer.h"
#include "tree/config_format.h"
#include "tree/config_location.h"
#include "tree/config_trust.h"
#include "tree/scan_tree.h"

namespace {
constexpr std::string_view WritingMessage =
    "writing tree structure and configuration to \\trov.cfg...";
constexpr std::string_view UntrustedMessage = "trov.cfg not trusted: editor settings ignored";

// A file without tree lines, or one that cannot be read, still gives the
// display one real line to show and choose: the drive's root.
std::vector<TreeEntry> RootOnly(char drive) {
    std::string root{AsciiLower(drive), ':', '\\'};
    return {TreeEntry{PadCut(root, TreeLineWidth), ""}};
}

// The message stays for a moment: start-up clears the screen right after.
void TellUntrustedOnce(Trov& app, const std::string& hostPath) {
    std::vector<std::string>& told = app.Editor.UntrustedTold;
    if (std::find(told.begin(), told.end(), hostPath) != told.end()) return;
    told.push_back(hostPath);
    ShowStatus(app.Con, UntrustedMessage);
    BriefPause(app.Con);
}

void TakeEditorSettings(Trov& app, const std::string& hostPath, ConfigContent& content) {
    if (!content.HasEditorLine) return;
    if (!TrustedConfig(app.Io.Files, hostPath)) {
        TellUntrustedOnce(app, hostPath);
        return;
    }
    app.Editor.EditorName = std::move(content.EditorName);
    app.Editor.EditorSwitches = std::move(content.EditorSwitches);
}
}  // namespace

void ReadTree(Trov& app) {
    app.Tree.TreeIndex = 1;
    app.Tree.Shortened.clear();
    std::optional<std::string> config = FindConfig(app.Io.Files);
    if (!config) {
        ScanTree(app);
        return;
    }
    app.Tree.Tree.clear();
    std::string bytes;
    if (app.Io.Files.ReadSmallFile(*config, bytes) == 0) {
        ConfigContent content = ParseConfig(bytes);
        TakeEditorSettings(app, *config, content);
        app.Tree.Tree = std::move(content.Tree);
    }
    if (app.Tree.Tree.empty()) app.Tree.Tree = RootOnly(app.Io.Files.CurrentDrive());
}

// A root that cannot be written cannot hold the file; that is no error to
// tell, and the old file, if any, stays whole.
void WriteConfig(Trov& app) {
    HideCursor(app.Con);
    ShowStatus(app.Con, WritingMessage);
    std::string target = ConfigTarget(app.Io.Files);
    if (!target.empty())
        static_cast<void>(app.Io.Files.ReplaceFile(
            target, FormatConfig(app.Editor.EditorName, app.Editor.EditorSwitches, app.Tree.Tree)));
    ClearStatus(app.Con);
}

bool DeleteConfig(Trov& app) {
    std::optional<std::string> config = FindConfig(app.Io.Files);
    return !config || app.Io.Files.DeleteFile(*config) == 0;
}
