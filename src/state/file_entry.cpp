#include "state/file_entry.h"

#include <cstdint>
#include <functional>

#include "platform/ascii_case.h"
#include "platform/shown_text.h"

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
// The shown name of one entry, made once however often it is asked for.
class NameOnce {
public:
    explicit NameOnce(const FileEntry& entry) : entry_(entry) {}
    const std::string& Get() {
        if (!made_) name_ = ShownName(entry_.RealName), made_ = true;
        return name_;
    }

private:
    const FileEntry& entry_;
    std::string name_;
    bool made_ = false;
};
}  // namespace

// The table holds a part of each hash beside the entry's place, so that a
// probe reads the list, a hundred times the table's size, only where the
// hashes agree. Names made in a series often share their shown name ten or
// a hundred at a time; each meets the first of its kind, whose name is kept.
void MarkTwins(std::vector<FileEntry>& list) {
    struct Slot {
        std::uint32_t Place = 0;  // an entry's place + 1; 0 is free
        std::uint32_t Check = 0;  // the high half of its hash
    };
    std::size_t size = 1;
    while (size < 2 * list.size()) size *= 2;
    std::vector<Slot> slots(size);
    for (FileEntry& entry : list)
        if (entry.ShownHash == 0) entry.ShownHash = ShownHashOf(entry.RealName);
    std::uint32_t kept = 0;
    std::string keptName;
    // The slots are met at random, each far from the last; asking for one a
    // few entries ahead keeps the memory busy while this one is looked at.
    constexpr std::size_t Ahead = 8;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i + Ahead < list.size()) __builtin_prefetch(&slots[list[i + Ahead].ShownHash & (size - 1)]);
        NameOnce name(list[i]);
        std::size_t hash = list[i].ShownHash;
        auto check = static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32);
        for (std::size_t at = hash & (size - 1);; at = (at + 1) & (size - 1)) {
            Slot& slot = slots[at];
            if (slot.Place == 0) {
                slot = {static_cast<std::uint32_t>(i + 1), check};
                break;
            }
            std::uint32_t other = slot.Place;
            if (slot.Check != check || list[other - 1].ShownHash != hash) continue;
            if (other != kept) kept = other, keptName = ShownName(list[other - 1].RealName);
            if (keptName != name.Get()) continue;
            list[other - 1].Twin = true;
            list[i].Twin = true;
            break;
        }
    }
}
