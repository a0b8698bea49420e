#include "filelist/entry_format.h"

#include "platform/cp437.h"
#include "screen/screen_writer.h"

std::string TwoDigits(long long n) {
    std::string text = "0" + std::to_string(n);
    return text.substr(text.size() - 2);
}

std::string WithCommas(long long n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    std::string result;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) result += ',';
        result += digits[i];
    }
    return n < 0 ? "-" + result : result;
}

namespace {
std::string AttributeLetters(std::uint8_t attributes) {
    std::string letters = "----";
    if (attributes & Attribute::ReadOnly) letters[0] = 'r';
    if (attributes & Attribute::Hidden) letters[1] = 'h';
    if (attributes & Attribute::System) letters[2] = 's';
    if (attributes & Attribute::Archive) letters[3] = 'a';
    return letters;
}
}  // namespace

std::string FormatEntry(const std::string& displayName, const FileDetails& d) {
    std::string entry = " ";
    entry += PadCut(PadCut(Cp437::Lower(displayName), 12), 14);
    entry += PadCut(" " + std::to_string(d.Size), 10);
    entry += TwoDigits(d.Hour) + ":" + TwoDigits(d.Minute) + " ";
    entry += TwoDigits(d.Month) + "-" + TwoDigits(d.Day) + "-" + TwoDigits(d.Year) + " ";
    entry += AttributeLetters(d.Attributes);
    return entry;
}

std::uint64_t OnDiskSize(std::uint64_t size) { return size / 2048 * 2048 + 2048; }
