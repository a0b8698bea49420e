#pragma once
#include <string>
#include <vector>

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
std::string EntryName(const FileEntry& entry);
