/*
 * Reads names from a list file and settles whether trailing blanks belong to them. The whole file
 * is loaded first and then cut at line feeds, so a read error leaves `names` untouched.
 */
#include "companions/pkzip/name_list.h"

#include <cerrno>
#include <cstdio>
#include <memory>

std::string_view TrimmedName(std::string_view name) {
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '\r'))
        name.remove_suffix(1);
    return name;
}

// The result is a view into the caller's text, which must outlive it.
std::string_view ListedName(std::string_view name, const NameExists& exists) {
    if (!name.empty() && exists(name)) return name;
    return TrimmedName(name);
}

int ReadNameList(const std::string& hostPath, const NameExists& exists,
                 std::vector<std::string>& names) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(hostPath.c_str(), "rb"),
                                                         std::fclose);
    if (!file) return errno;
    std::string text;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, got);
    // fread returns 0 at the end and on an error alike; only ferror tells them apart.
    if (std::ferror(file.get())) return EIO;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a line feed still counts; `start` then passes the size and ends the
        // loop.
        if (end == std::string::npos) end = text.size();
        std::string_view line = std::string_view(text).substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        line = ListedName(line, exists);
        if (!line.empty()) names.emplace_back(line);
        start = end + 1;
    }
    return 0;
}
