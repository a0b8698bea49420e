#pragma once
#include <string>

// One file of the current directory: its 44-character entry (tag, name, size,
// time, date, attributes) and the name every command hands to the system.
struct FileEntry {
    std::string Text;
    std::string RealName;
};

constexpr char TagMark = 16;
constexpr int EntryWidth = 44;

inline bool IsTagged(const FileEntry& entry) { return entry.Text[0] == TagMark; }

// The shown name: columns 2 to 13 without trailing blanks.
inline std::string EntryName(const FileEntry& entry) {
    std::string name = entry.Text.substr(1, 12);
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}
