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

// What a run copies into: the text shown for it and, for a directory chosen
// in the tree, its path as the host spells it.
struct Target {
    std::string Shown;
    std::string Chosen;
};

// An empty answer asks for the target in the directory tree.
std::optional<Target> ChooseTargetInTree(Trov& app) {
    int line = TreeDisplay(app, false);
    if (line <= 0) return std::nullopt;
    std::string chosen = TreeTarget(app, line);
    return Target{chosen, chosen};
}

// The offered target left as it was still means the directory chosen last
// time, by the name it had then.
bool OfferedUnchanged(const Trov& app, const std::string& answer) {
    std::string offered = app.Copy.LastTarget;
    offered.erase(offered.find_last_not_of(' ') + 1);
    return !app.Copy.LastChosen.empty() && answer == offered;
}

std::optional<Target> AskTarget(Trov& app, const Wording& wording) {
    PromptAnswer answer = AskOnStatusLine(app.Con, wording.Prompt, app.Copy.LastTarget, TargetWidth);
    if (answer.Abandoned()) return std::nullopt;
    if (answer.Text.empty()) return ChooseTargetInTree(app);
    if (OfferedUnchanged(app, answer.Text)) return Target{app.Copy.LastTarget, app.Copy.LastChosen};
    return Target{answer.Text, ""};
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
        app.List.CurrentSpoken = SpokenName(entry);
        CopyOne(app, entry, run);
        if (run.Failure != 0 || run.OntoItself) return ShowFailure(app, run);
        // A source that cannot go stays where it is, without a word.
        if (run.Move && !run.Declined) app.Io.Files.DeleteFile(run.Source);
    }
}

void CopyOrMove(Trov& app, const Wording& wording) {
    std::optional<Target> target = AskTarget(app, wording);
    if (!target) return;
    app.Copy.LastTarget = target->Shown;
    app.Copy.LastChosen = target->Chosen;
    CopyRun run;
    run.Move = wording.Move;
    run.Target = target->Shown;
    run.Chosen = target->Chosen;
    CopyLoop(app, run);
    ShowStatus(app.Con, " " + std::to_string(run.Copied) + wording.Done);
    BriefPause(app.Con);
}

}  // namespace

void CopyTagged(Trov& app) { CopyOrMove(app, CopyWording); }

void MoveTagged(Trov& app) { CopyOrMove(app, MoveWording); }
