#include "tree/scan_tree.h"

#include "screen/screen_writer.h"
#include "tree/tree_lines.h"
#include "tree/tree_walk.h"

namespace {
// What the StatusLine says of a tree that had to be cut to fit; empty for a whole one.
std::string CutNotice(const WalkedTree& walked) {
    switch (walked.Cut) {
    case TreeCut::None: return {};
    case TreeCut::Levels:
        return "tree shortened to " + std::to_string(walked.Levels) +
               (walked.Levels == 1 ? " level" : " levels");
    case TreeCut::RootList:
        return "tree shortened to " + std::to_string(MaxTreeLines - 1) + " of " +
               std::to_string(walked.RootDirectories) + " directories";
    }
    return {};
}
}  // namespace

void ScanTree(Trov& app) {
    ShowStatus(app.Con, "reading tree...");
    const FileSystem& files = app.Io.Files;
    char drive = files.CurrentDrive();
    std::string hostRoot = files.HostRoot(drive);
    SubdirectoryLister list = [&files](const std::string& dir, std::vector<SubdirectoryEntry>& found) {
        return files.ListSubdirectories(dir, found);
    };
    WalkedTree walked = hostRoot.empty() ? WalkedTree{} : WalkTree(hostRoot, list);
    app.Tree.Tree = BuildTreeTable(drive, walked.Items);
    app.Tree.TreeIndex = 1;
    // Said when the tree is shown, so a start on a big drive does not wait.
    app.Tree.Shortened = CutNotice(walked);
}
