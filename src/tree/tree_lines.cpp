#include "tree/tree_lines.h"

#include <cstddef>
#include <optional>

#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/shown_text.h"
#include "screen/screen_writer.h"

namespace {
constexpr char Bar = '\xB3';         // │
constexpr char Branch = '\xC3';      // ├
constexpr char LastBranch = '\xC0';  // └
constexpr char Rule = '\xC4';        // ─
constexpr std::size_t StepWidth = 4;
constexpr std::string_view BarStep = "\xB3   ";
constexpr std::string_view BlankStep = "    ";
constexpr std::string_view BranchStep = "\xC3\xC4\xC4\xC4";
constexpr std::string_view LastBranchStep = "\xC0\xC4\xC4\xC4";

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

// The bars of the ancestors and the connector, four columns a step.
std::string Steps(const TreeEntry& entry) {
    std::string steps;
    for (int j = 1; j < entry.Depth; ++j) {
        auto ancestor = static_cast<std::size_t>(j - 1);
        steps += ancestor < entry.Bars.size() && entry.Bars[ancestor] ? Bar : ' ';
        steps.append(StepWidth - 1, ' ');
    }
    if (entry.Depth == 0) return steps;
    steps += entry.HasLater ? Branch : LastBranch;
    steps.append(StepWidth - 1, Rule);
    return steps;
}

// A connector cut off by the end of the line still ends the steps.
bool IsConnector(std::string_view step, bool atLineEnd) {
    if (step.size() == StepWidth || atLineEnd)
        return BranchStep.starts_with(step) || LastBranchStep.starts_with(step);
    return false;
}

// Reads the bars and the connector at the start of a 35-column line; gives
// where the name begins, or nothing for a line of another shape.
std::optional<std::size_t> ReadSteps(std::string_view line, TreeEntry& entry) {
    for (std::size_t at = 0; at < line.size(); at += StepWidth) {
        std::string_view step = line.substr(at, StepWidth);
        if (!step.empty() && IsConnector(step, at + step.size() == line.size())) {
            entry.Depth = static_cast<int>(entry.Bars.size()) + 1;
            entry.HasLater = step[0] == Branch;
            return at + step.size();
        }
        if (step != BarStep && step != BlankStep) break;
        entry.Bars.push_back(step == BarStep);
    }
    entry.Bars.clear();
    return std::nullopt;
}

std::string WithoutTrailingBlanks(std::string_view text) {
    return std::string(text.substr(0, text.find_last_not_of(' ') + 1));
}

// The last name of a DOS path: the directory's own.
std::string LastName(const std::string& path) {
    std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(cut + 1);
}
}  // namespace

std::string TreeLine(const TreeEntry& entry) {
    if (!entry.HostName) return PadCut(Steps(entry) + entry.Name, TreeLineWidth);
    return PadCut(Cp437::Lower(Steps(entry) + DisplayName(entry.Name)), TreeLineWidth);
}

std::string DrawnTreeLine(const TreeEntry& entry) {
    std::string name = entry.HostName ? ShownName(entry.Name) : Cp437::ToUtf8(entry.Name);
    return Shown::Fit(Cp437::ToUtf8(Steps(entry)) + name, TreeLineWidth);
}

// A line that TROV wrote itself shows the last name of its path; taking
// that name keeps the entry's facts those of the directory on the host.
TreeEntry TreeEntryFromLine(std::string_view line, std::string path) {
    std::string columns = PadCut(line.substr(0, TreeLineWidth), TreeLineWidth);
    TreeEntry entry;
    entry.TreePath = std::move(path);
    std::optional<std::size_t> nameAt = ReadSteps(columns, entry);
    entry.Name = WithoutTrailingBlanks(std::string_view(columns).substr(nameAt.value_or(0)));
    if (!nameAt) return entry;
    TreeEntry onHost = entry;
    onHost.Name = LastName(entry.TreePath);
    onHost.HostName = true;
    return !onHost.Name.empty() && TreeLine(onHost) == columns ? onHost : entry;
}

TreeEntry RootEntry(char drive) {
    TreeEntry root;
    root.Name = Cp437::Lower(std::string(1, drive) + ":\\");
    return root;
}

std::vector<TreeEntry> BuildTreeTable(char drive, const std::vector<TreeItem>& items) {
    std::string root = std::string(1, Cp437::Upper(std::string(1, drive))[0]) + ":";
    std::vector<TreeEntry> table;
    table.reserve(items.size() + 1);
    table.push_back(RootEntry(drive));

    std::vector<bool> later = LaterSiblings(items);
    std::vector<bool> bars(1, false);         // bars[j]: the ancestor at depth j has a later sibling
    std::vector<std::string> paths(1, root);  // paths[d]: the last path built at depth d
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto depth = static_cast<std::size_t>(items[i].Depth);
        bars.resize(depth + 1);
        bars[depth] = later[i];
        paths.resize(depth + 1);
        paths[depth] = paths[depth - 1] + "\\" + items[i].RealName;
        TreeEntry entry;
        entry.Depth = items[i].Depth;
        entry.Bars.assign(bars.begin() + 1, bars.begin() + static_cast<long>(depth));
        entry.HasLater = later[i];
        entry.Name = items[i].RealName;
        entry.HostName = true;
        entry.TreePath = paths[depth];
        table.push_back(std::move(entry));
    }
    return table;
}
