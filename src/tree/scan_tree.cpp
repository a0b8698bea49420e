#include "tree/scan_tree.h"

#include <algorithm>

#include "screen/screen_writer.h"
#include "tree/tree_lines.h"
#include "tree/tree_walk.h"

namespace {
std::string HostRootOf(const FileSystem& files, char drive) {
    const std::vector<DriveRoot>& drives = files.Drives();
    auto found = std::find_if(drives.begin(), drives.end(),
                              [drive](const DriveRoot& d) { return d.Letter == drive; });
    return found == drives.end() ? std::string() : found->HostRoot;
}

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
    std::string hostRoot = HostRootOf(files, drive);
    SubdirectoryLister list = [&files](const std::string& dir, std::vector<SubdirectoryEntry>& found) {
        return files.ListSubdirectories(dir, found);
    };
    WalkedTree walked = hostRoot.empty() ? WalkedTree{} : WalkTree(hostRoot, list);
    app.Tree.Tree = BuildTreeTable(drive, walked.Items);
    app.Tree.TreeIndex = 1;
    // Said when the tree is shown, so a start on a big drive does not wait.
    app.Tree.Shortened = CutNotice(walked);
}
