#include <algorithm>
#include <optional>
#include <string>

#include "fileops/copy_one.h"
#include "fileops/file_commands.h"
#include "platform/cp437.h"
#include "screen/input_field.h"
#include "screen/screen_writer.h"
#include "tree/tree_display.h"

namespace {

constexpr int TargetWidth = 60;
constexpr int MessageWidth = 79;

struct Wording {
    const char* Prompt;
    const char* Done;
    bool Move;
};
constexpr Wording CopyWording{"copy to: ", " file(s) copied", false};
constexpr Wording MoveWording{"move to: ", " file(s) moved", true};

// An empty answer asks for the target in the directory tree.
std::optional<std::string> ChooseTargetInTree(Trov& app) {
    int line = TreeDisplay(app, false);
    if (line <= 0) return std::nullopt;
    return Cp437::FromUtf8(TreeTarget(app, line));
}

std::optional<std::string> AskTarget(Trov& app, const Wording& wording) {
    PromptAnswer answer = AskOnStatusLine(app.Con, wording.Prompt, app.Copy.LastTarget, TargetWidth);
    if (answer.Abandoned()) return std::nullopt;
    if (answer.Text.empty()) return ChooseTargetInTree(app);
    return answer.Text;
}

void ShowFailure(Trov& app, const CopyRun& run) {
    std::string text = run.OntoItself ? std::string("file cannot be copied onto itself")
                                      : "error  " + std::to_string(run.Failure);
    ShowStatus(app.Con, PadCut(text, MessageWidth));
    BriefPause(app.Con);
}

void CopyLoop(Trov& app, CopyRun& run) {
    for (const FileEntry& entry : app.List.FileList) {
        if (!IsTagged(entry)) continue;
        app.List.CurrentFile = EntryName(entry);
        app.List.CurrentRealName = entry.RealName;
        CopyOne(app, entry, run);
        if (run.Failure != 0 || run.OntoItself) return ShowFailure(app, run);
        // A source that cannot go stays where it is, without a word.
        if (run.Move && !run.Declined) app.Io.Files.DeleteFile(run.Source);
    }
}

void CopyOrMove(Trov& app, const Wording& wording) {
    std::optional<std::string> target = AskTarget(app, wording);
    if (!target) return;
    app.Copy.LastTarget = *target;
    CopyRun run;
    run.Move = wording.Move;
    run.Target = *target;
    CopyLoop(app, run);
    ShowStatus(app.Con, " " + std::to_string(run.Copied) + wording.Done);
    BriefPause(app.Con);
}

}  // namespace

void CopyTagged(Trov& app) { CopyOrMove(app, CopyWording); }

void MoveTagged(Trov& app) { CopyOrMove(app, MoveWording); }
