#include "state/file_entry.h"

#include <unordered_map>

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

std::string ShownName(const FileEntry& entry) { return ShownName(entry.RealName, entry.Twin); }

std::string SpokenName(const FileEntry& entry) {
    bool whole = Shown::Width(entry.RealName) <= static_cast<int>(NameFieldWidth);
    return whole && !entry.Twin ? ShownName(entry.RealName) : Shown::Safe(entry.RealName);
}

// Most directories have no twins; the shown names are made once a reading.
void MarkTwins(std::vector<FileEntry>& list) {
    std::unordered_map<std::string, std::size_t> first;
    first.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto [at, added] = first.try_emplace(ShownName(list[i].RealName), i);
        if (added) continue;
        list[at->second].Twin = true;
        list[i].Twin = true;
    }
}
