#include "state/file_entry.h"

#include <cstdint>
#include <functional>

#include "platform/ascii_case.h"
#include "platform/processors.h"
#include "platform/shown_text.h"
#include "platform/side_by_side.h"

std::string NameField(const FileEntry& entry) {
    std::string field = DisplayName(entry.RealName);
    field.resize(NameFieldWidth, ' ');
    for (char& c : field) c = AsciiLower(c);
    return field;
}

std::string EntryName(const FileEntry& entry) {
    std::string name = NameField(entry);
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

std::string ShownName(const FileEntry& entry, int cells) {
    return ShownName(entry.RealName, entry.Twin, cells);
}

std::string SpokenName(const FileEntry& entry) {
    bool whole = Shown::Width(entry.RealName) <= static_cast<int>(NameFieldWidth);
    return whole && !entry.Twin ? ShownName(entry.RealName) : Shown::Safe(entry.RealName);
}

// One open-addressed table of hashes, for a list of 100,000 files is marked
// on every reading: a table of strings would cost as much as the sort. Names
// are made again only where two hashes meet.
std::size_t ShownHashOf(const std::string& realName) {
    return std::hash<std::string>{}(ShownName(realName));
}

namespace {
// Twins share a hash, so the files whose hash has top bit `part` (of two
// parts, or every file when `parts` is 1) are marked among themselves, and
// two threads mark the two halves of a big list side by side.
void MarkTwinsOf(std::vector<FileEntry>& list, std::size_t part, std::size_t parts) {
    auto inPart = [&](const FileEntry& e) { return parts == 1 || (e.ShownHash >> 63) == part; };
    std::size_t size = 1;
    while (size < 2 * list.size() / parts) size *= 2;
    std::vector<std::uint32_t> slots(size, 0);  // an entry's place + 1; 0 is free
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!inPart(list[i])) continue;
        for (std::size_t at = list[i].ShownHash & (size - 1);; at = (at + 1) & (size - 1)) {
            std::size_t other = slots[at];
            if (other == 0) {
                slots[at] = static_cast<std::uint32_t>(i + 1);
                break;
            }
            if (list[other - 1].ShownHash != list[i].ShownHash) continue;
            if (ShownName(list[other - 1].RealName) != ShownName(list[i].RealName)) continue;
            list[other - 1].Twin = true;
            list[i].Twin = true;
            break;
        }
    }
}
}  // namespace

void MarkTwins(std::vector<FileEntry>& list) {
    for (FileEntry& entry : list)
        if (entry.ShownHash == 0) entry.ShownHash = ShownHashOf(entry.RealName);
    constexpr std::size_t BigList = 4096;
    if (list.size() < BigList || UsableProcessors() < 2) return MarkTwinsOf(list, 0, 1);
    SideBySide other(2, [&list](unsigned) { MarkTwinsOf(list, 1, 2); });
    MarkTwinsOf(list, 0, 2);
    other.Join();
}
