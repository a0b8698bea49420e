#include "tree/tree_walk.h"

#include <algorithm>
#include <cstddef>

#include "platform/ascii_case.h"
#include "platform/drive_map.h"

namespace {
// "C:" before the first backslash of every DOS path.
constexpr int DrivePrefixLength = 2;

struct Node {
    std::string Name;
    std::string HostPath;
    int PathLength = DrivePrefixLength;  // of the node's DOS path
    bool Descend = true;
    std::size_t FirstChild = 0;
    std::size_t ChildCount = 0;
};

// A name holding a backslash cannot be written in a DOS path: it would name
// another directory.
bool Shown(const SubdirectoryEntry& entry) {
    return !entry.IsSystem && entry.RealName.find('\\') == std::string::npos;
}

// Letters compare as capitals, as the file list compares its names.
bool FoldedBefore(const std::string& x, const std::string& y) {
    auto byte = [](char c) { return static_cast<unsigned char>(AsciiUpper(c)); };
    auto before = [&byte](char a, char b) { return byte(a) < byte(b); };
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), before);
}

// The host's order looks random on most file systems, so the tree goes by
// name; names that differ only in case keep the order of their bytes.
bool NameOrder(const SubdirectoryEntry& a, const SubdirectoryEntry& b) {
    if (FoldedBefore(a.RealName, b.RealName)) return true;
    if (FoldedBefore(b.RealName, a.RealName)) return false;
    return a.RealName < b.RealName;
}

// Lists one directory and appends its subdirectories to the nodes, by name.
// It stays a leaf when it cannot be listed; a subdirectory whose DOS path
// would not fit is left out, and what lies below it with it.
void ReadChildren(std::vector<Node>& nodes, std::size_t parent, const SubdirectoryLister& list,
                  std::vector<SubdirectoryEntry>& found) {
    if (!nodes[parent].Descend) return;
    const std::string parentPath = nodes[parent].HostPath;
    const int parentLength = nodes[parent].PathLength;
    if (list(parentPath, found) != 0) return;
    std::sort(found.begin(), found.end(), NameOrder);
    std::size_t first = nodes.size();
    for (const SubdirectoryEntry& entry : found) {
        int length = parentLength + 1 + static_cast<int>(entry.RealName.size());
        if (!Shown(entry) || length > MaxTreePathLength) continue;
        nodes.push_back(
            {entry.RealName, HostPath::Join(parentPath, entry.RealName), length, !entry.IsLink});
    }
    nodes[parent].FirstChild = first;
    nodes[parent].ChildCount = nodes.size() - first;
}

// Reads the tree breadth first, one level after the other, until it ends or
// the lines counted so far pass `maxLines`. Nodes come in level order.
void ReadLevels(std::vector<Node>& nodes, const SubdirectoryLister& list, std::size_t maxLines,
                WalkedTree& walked) {
    std::vector<SubdirectoryEntry> found;
    std::size_t levelBegin = 0, levelEnd = nodes.size();
    std::size_t lines = 1;
    for (int depth = 0;; ++depth) {
        bool overflow = false;
        for (std::size_t i = levelBegin; i < levelEnd && !overflow; ++i) {
            ReadChildren(nodes, i, list, found);
            overflow = lines + (nodes.size() - levelEnd) > maxLines;
        }
        if (depth == 0) walked.RootDirectories = static_cast<int>(nodes[0].ChildCount);
        if (overflow) {
            walked.Cut = depth == 0 ? TreeCut::RootList : TreeCut::Levels;
            walked.Levels = depth == 0 ? 1 : depth;
            return;
        }
        walked.Levels = depth;
        if (nodes.size() == levelEnd) return;
        lines += nodes.size() - levelEnd;
        levelBegin = levelEnd;
        levelEnd = nodes.size();
    }
}

void AddSubtree(const std::vector<Node>& nodes, std::size_t node, int depth, const WalkedTree& walked,
                std::size_t rootLimit, std::vector<TreeItem>& items) {
    std::size_t count = nodes[node].ChildCount;
    if (depth == 1 && count > rootLimit) count = rootLimit;
    for (std::size_t k = 0; k < count; ++k) {
        std::size_t child = nodes[node].FirstChild + k;
        items.push_back({depth, nodes[child].Name});
        if (depth < walked.Levels) AddSubtree(nodes, child, depth + 1, walked, rootLimit, items);
    }
}
}  // namespace

WalkedTree WalkTree(const std::string& hostRoot, const SubdirectoryLister& list, int maxLines) {
    WalkedTree walked;
    std::vector<Node> nodes(1);
    nodes[0].HostPath = hostRoot;
    std::size_t limit = maxLines > 1 ? static_cast<std::size_t>(maxLines) : 1;
    ReadLevels(nodes, list, limit, walked);
    AddSubtree(nodes, 0, 1, walked, limit - 1, walked.Items);
    return walked;
}
