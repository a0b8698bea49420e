/*
 * Turns what stat tells of a file into DOS-style details: local time, size and attribute bits.
 * DetailsOf takes the archive state from its caller; ReadArchiveClear and ArchiveClear get it from
 * the user.DOSATTRIB extended attribute. The LocalTimes object passed along remembers converted
 * times between calls, so files with the same time can share one conversion.
 */
#include "platform/file_details.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <sys/xattr.h>

namespace {
constexpr std::uint32_t DosArchiveBit = 0x20;
constexpr std::uint32_t DosInfoHasAttributes = 0x01;

// Starts at the last byte, so the first ends up lowest: the bytes 0x20 0x01 give 0x0120.
std::uint32_t LittleEndian(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

// The archive bit of a user.DOSATTRIB value: text "0x20" (older writers, and
// the text that leads the binary form), or the binary form behind an empty
// text: version (16 bits), version again (32), then for version 1 the
// attributes, for later versions the valid-fields flags and the attributes.
// Unreadable values count as "archive set".
bool ArchiveBitClear(const unsigned char* value, std::size_t size) {
    std::size_t textEnd = 0;
    while (textEnd < size && value[textEnd] != 0) ++textEnd;
    // The copy gives strtoul a closing NUL, which the raw value may lack.
    std::string text(reinterpret_cast<const char*>(value), textEnd);
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        char* end = nullptr;
        unsigned long bits = std::strtoul(text.c_str() + 2, &end, 16);
        // Needs at least one digit and nothing after the digits: "0x1" is clear, "0x21" has the
        // bit set, and "0xZZ" counts as set.
        return end != text.c_str() + 2 && *end == '\0' && (bits & DosArchiveBit) == 0;
    }
    if (!text.empty() || size < 12) return false;
    // The version is at offset 2 and its repeat at 4, so the next field starts at 8; version 1
    // ends its attributes at byte 12, the least size let through above.
    std::uint32_t version = LittleEndian(value + 2, 2);
    if (version == 1) return (LittleEndian(value + 8, 4) & DosArchiveBit) == 0;
    // Later versions put the flags at 8 and the attributes at 12, so they need 16 bytes, and the
    // attributes count only when their flag is set.
    if (size < 16 || (LittleEndian(value + 8, 4) & DosInfoHasAttributes) == 0) return false;
    return (LittleEndian(value + 12, 4) & DosArchiveBit) == 0;
}

FileDetails TimeOf(std::time_t when) {
    FileDetails details;
    std::tm local{};
    // A time that cannot be converted leaves the details at their defaults.
    if (::localtime_r(&when, &local) == nullptr) return details;
    details.Year = local.tm_year + 1900;
    details.Month = local.tm_mon + 1;
    details.Day = local.tm_mday;
    details.Hour = local.tm_hour;
    details.Minute = local.tm_min;
    // DOS times step by two seconds, so 37 becomes 36, and 60 is first held to 59 and becomes 58.
    details.Second = std::min(local.tm_sec, 59) & ~1;  // a leap second too
    return details;
}
}  // namespace

void LocalTimes::Fill(std::time_t when, FileDetails& details) {
    // The unsigned cast keeps the index in range for times before 1970 too. Times with the same
    // remainder share a slot and displace each other.
    Turned& slot = turned_[static_cast<std::uint64_t>(when) % turned_.size()];
    if (!slot.Done || slot.When != when) slot = {true, when, TimeOf(when)};
    details.Year = slot.Time.Year;
    details.Month = slot.Time.Month;
    details.Day = slot.Time.Day;
    details.Hour = slot.Time.Hour;
    details.Minute = slot.Time.Minute;
    details.Second = slot.Time.Second;
}

// On an error, such as a missing attribute or a value over 256 bytes, `clear` keeps what the
// caller put in it.
int ReadArchiveClear(const std::string& path, bool& clear) {
    unsigned char value[256];
    ssize_t size = ::getxattr(path.c_str(), "user.DOSATTRIB", value, sizeof value);
    if (size < 0) return errno;
    clear = ArchiveBitClear(value, static_cast<std::size_t>(size));
    return 0;
}

// Any failure to read counts as archive set.
bool ArchiveClear(const std::string& path) {
    bool clear = false;
    return ReadArchiveClear(path, clear) == 0 && clear;
}

FileDetails DetailsOf(const struct stat& info, std::string_view name, bool archiveClear,
                      LocalTimes& times) {
    FileDetails details;
    times.Fill(info.st_mtime, details);
    bool directory = S_ISDIR(info.st_mode);
    details.Size = directory ? 0 : static_cast<std::uint64_t>(info.st_size);
    std::uint8_t bits = archiveClear ? 0 : Attribute::Archive;
    // Only the owner's write bit decides, whoever runs the program.
    if ((info.st_mode & S_IWUSR) == 0) bits |= Attribute::ReadOnly;
    if (!name.empty() && name[0] == '.') bits |= Attribute::Hidden;
    if (!S_ISREG(info.st_mode) && !directory) bits |= Attribute::System;
    details.Attributes = bits;
    return details;
}

FileDetails DanglingDetails(const struct stat& link, std::string_view name, LocalTimes& times) {
    FileDetails details = DetailsOf(link, name, false, times);
    // The size of a link is the length of its target's path, not of any data.
    details.Size = 0;
    details.Attributes = static_cast<std::uint8_t>((details.Attributes & ~Attribute::ReadOnly) |
                                                   Attribute::System);
    return details;
}
