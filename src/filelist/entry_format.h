#pragma once
#include <cstdint>
#include <string>

#include "state/file_entry.h"
#include "platform/file_system.h"

// The last two digits of n with a leading zero: 5 -> 05, 1992 -> 92.
std::string TwoDigits(long long n);
// Digits grouped in threes by commas: 1000000 -> 1,000,000.
std::string WithCommas(long long n);
// The untagged 44-character entry of one file; a name column wider than 12
// makes it as much longer.
std::string FormatEntry(const std::string& displayName, const FileDetails& details,
                        std::size_t nameWidth = NameFieldWidth);
// The row the file list draws for an entry: its tag in column 1, then the
// columns of FormatEntry, the name cut to its column.
std::string EntryRow(const FileEntry& entry, std::size_t nameWidth = NameFieldWidth);
// The row as the file list draws it, UTF-8: the tag, the shown name in
// its own script padded to its column, then the columns of FormatEntry.
std::string DrawnRow(const FileEntry& entry, std::size_t nameWidth = NameFieldWidth);
// What one file adds to the on-disk total: whole 2048-byte units plus one.
std::uint64_t OnDiskSize(std::uint64_t size);
