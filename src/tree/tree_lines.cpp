#include "tree/tree_lines.h"

#include <cstddef>

#include "platform/cp437.h"
#include "platform/file_system.h"
#include "screen/screen_writer.h"

namespace {
constexpr char Bar = '\xB3';         // │
constexpr char Branch = '\xC3';      // ├
constexpr char LastBranch = '\xC0';  // └
constexpr char Rule = '\xC4';        // ─
constexpr int StepWidth = 4;

// Whether each item has a sibling listed after it: a later item of the same
// depth before any item that is less deep.
std::vector<bool> LaterSiblings(const std::vector<TreeItem>& items) {
    std::vector<bool> later(items.size(), false);
    std::vector<bool> seen;  // seen[d]: an item of depth d follows, with none shallower between
    for (std::size_t i = items.size(); i-- > 0;) {
        auto depth = static_cast<std::size_t>(items[i].Depth);
        if (seen.size() <= depth) seen.resize(depth + 1, false);
        later[i] = seen[depth];
        seen[depth] = true;
        seen.resize(depth + 1);
    }
    return later;
}

// `bars[j]` holds whether the ancestor at depth j has a later sibling.
std::string BoxLine(const std::vector<bool>& bars, int depth, bool hasLater,
                    const std::string& realName) {
    std::string line;
    for (int j = 1; j < depth; ++j) {
        line += bars[static_cast<std::size_t>(j)] ? Bar : ' ';
        line.append(StepWidth - 1, ' ');
    }
    line += hasLater ? Branch : LastBranch;
    line.append(StepWidth - 1, Rule);
    line += DisplayName(realName);
    return PadCut(Cp437::Lower(line), TreeLineWidth);
}
}  // namespace

std::vector<TreeEntry> BuildTreeTable(char drive, const std::vector<TreeItem>& items) {
    std::string root = std::string(1, Cp437::Upper(std::string(1, drive))[0]) + ":";
    std::vector<TreeEntry> table;
    table.reserve(items.size() + 1);
    table.push_back({PadCut(Cp437::Lower(root + "\\"), TreeLineWidth), ""});

    std::vector<bool> later = LaterSiblings(items);
    std::vector<bool> bars(1, false);
    std::vector<std::string> paths(1, root);  // paths[d]: the last path built at depth d
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto depth = static_cast<std::size_t>(items[i].Depth);
        bars.resize(depth + 1);
        bars[depth] = later[i];
        paths.resize(depth + 1);
        paths[depth] = paths[depth - 1] + "\\" + items[i].RealName;
        table.push_back({BoxLine(bars, items[i].Depth, later[i], items[i].RealName), paths[depth]});
    }
    return table;
}
