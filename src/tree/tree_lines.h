#pragma once
#include <string>
#include <vector>

#include "state/trov.h"

// One directory of a tree in depth-first order: its depth (1 for the root's
// subdirectories) and its name on the host.
struct TreeItem {
    int Depth = 1;
    std::string RealName;
};

// The tree's table: line 1 the root of `drive`, then one box-drawn line and
// DOS path per item. The items must be in depth-first order, every item at
// most one level below the one before it. A connector or bar tells only of
// directories in `items`, so a tree with parts left out is still drawn true.
std::vector<TreeEntry> BuildTreeTable(char drive, const std::vector<TreeItem>& items);
