#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "state/trov.h"

// One directory of a tree in depth-first order: its depth (1 for the root's
// subdirectories) and its name on the host.
struct TreeItem {
    int Depth = 1;
    std::string RealName;
};

// The tree's table: line 1 the root of `drive`, then one entry per item with
// its DOS path. The items must be in depth-first order, every item at most
// one level below the one before it. A connector or bar tells only of
// directories in `items`, so a tree with parts left out is still drawn true.
std::vector<TreeEntry> BuildTreeTable(char drive, const std::vector<TreeItem>& items);
// The root line of `drive`, which shows "c:\" and has an empty path.
TreeEntry RootEntry(char drive);

// The entry's line as the tree display draws it and TROV.CFG stores it:
// exactly 35 characters of code page 437, bars and a connector for its
// depth, then its name, cut where the line ends.
std::string TreeLine(const TreeEntry& entry);
// The entry's line as the tree display draws it, UTF-8, 35 columns: the
// name in its own script, as the file list shows names.
std::string DrawnTreeLine(const TreeEntry& entry);
// A line as TROV.CFG stores it, its first 35 columns, turned back into an
// entry whose TreeLine gives those columns again. Bars and a connector give
// the depth; a line of any other shape is text shown as it stands.
TreeEntry TreeEntryFromLine(std::string_view line, std::string path);
