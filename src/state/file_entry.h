#pragma once
#include <cstddef>
#include <string>

#include "platform/file_system.h"

// One file of the current directory as facts: the name every command hands
// to the system, whether it is tagged, and its size, time and attributes. The
// 44-character row, the shown name and the list file's line are made from
// them where they are drawn or written, so tagging changes one flag only.
struct FileEntry {
    std::string RealName;
    FileDetails Details;
    bool Tagged = false;
};

constexpr char TagMark = 16;
constexpr int EntryWidth = 44;
// Columns 2 to 13 of a row hold the shown name.
constexpr std::size_t NameFieldWidth = 12;

inline bool IsTagged(const FileEntry& entry) { return entry.Tagged; }

// The shown name in lower case, padded with blanks to its 12 columns.
std::string NameField(const FileEntry& entry);
// The shown name without trailing blanks.
std::string EntryName(const FileEntry& entry);
