#include "state/file_entry.h"

#include "platform/ascii_case.h"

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
