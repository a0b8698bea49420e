#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/file_system.h"

// One file of the current directory as facts: the name every command hands
// to the system, whether it is tagged, and its size, time and attributes. The
// 44-character row, the shown name and the list file's line are made from
// them where they are drawn or written, so tagging changes one flag only.
struct FileEntry {
    std::string RealName;
    FileDetails Details;
    bool Tagged = false;
    // Another file of the list would show the same lower-case text: both
    // are shown as they are on disk, case included.
    bool Twin = false;
    // The hash of the lower-case shown name, made on the thread that listed
    // the file, so that twins are found without making every name again; 0
    // until then.
    std::size_t ShownHash = 0;
};

constexpr char TagMark = 16;
constexpr int EntryWidth = 44;
// Columns 2 to 13 of a row hold the shown name.
constexpr int NameFieldWidth = 12;

inline bool IsTagged(const FileEntry& entry) { return entry.Tagged; }

// The shown name in lower case, padded with blanks to its 12 columns.
std::string NameField(const FileEntry& entry);
// The shown name without trailing blanks.
std::string EntryName(const FileEntry& entry);

// The name as the list draws it, UTF-8, at most `cells` columns.
std::string ShownName(const FileEntry& entry, int cells = NameFieldWidth);
// The name as messages and the list file say it: the lower-case name when
// that is the whole name and no other file shows it so, else the name as
// it is on disk, which alone tells the file apart.
std::string SpokenName(const FileEntry& entry);
// The hash MarkTwins compares first.
std::size_t ShownHashOf(const std::string& realName);
// Marks the entries that would show the same text as another (Twin).
void MarkTwins(std::vector<FileEntry>& list);
