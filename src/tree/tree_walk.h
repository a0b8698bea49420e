#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "tree/tree_lines.h"

// The longest DOS path a tree line may hold ("C:\..." included).
constexpr int MaxTreePathLength = 80;

// Lists the subdirectories of a host directory; 0 or an error number.
using SubdirectoryLister =
    std::function<int(const std::string& hostDir, std::vector<SubdirectoryEntry>& found)>;

// How a tree too big for its lines was made to fit.
enum class TreeCut {
    None,      // the whole tree
    Levels,    // the levels below `Levels` dropped
    RootList,  // even the root's subdirectories were too many: the first ones kept
};

struct WalkedTree {
    std::vector<TreeItem> Items;  // depth first, each directory's subdirectories by name
    TreeCut Cut = TreeCut::None;
    int Levels = 0;           // depth of the deepest items kept
    int RootDirectories = 0;  // the root's subdirectories, all of them
};

// Walks the tree below `hostRoot` for a table of `maxLines` lines, its root
// line included. Level by level it counts what a complete tree down to that
// level needs and stops reading at the first level that no longer fits, so
// a big drive is read only as deep as the table can show. System directories
// and directories whose DOS path would pass MaxTreePathLength are left out,
// with all below them; links and directories that cannot be listed are leaves.
WalkedTree WalkTree(const std::string& hostRoot, const SubdirectoryLister& list,
                    int maxLines = MaxTreeLines);
