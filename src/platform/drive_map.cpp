/*
 * Turns the TROV_DRIVES text into a list of drive letters with their root directories and builds
 * the FileSystem from it. FromEnvironment hands the text to ParseDriveMap, which cuts it at
 * semicolons and has ParseEntry judge each piece against the drives accepted so far. A refused
 * entry becomes a message, not a failure, and when no drive is left the default ones take over.
 * The process's own directory is the starting point.
 */
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "platform/ascii_case.h"
#include "platform/drive_map.h"
#include "platform/file_system.h"

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Stripped(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Blanks around the letter do not count, so " c " gives 'C'; "CD", "1" and an empty text give 0.
char LetterOf(std::string_view text) {
    text = Stripped(text);
    if (text.size() != 1) return 0;
    char c = AsciiUpper(text[0]);
    return c >= 'A' && c <= 'Z' ? c : 0;
}

// One "X=/path" entry as a drive, or the reason it cannot be one.
std::optional<DriveRoot> ParseEntry(std::string_view entry, const std::vector<DriveRoot>& taken,
                                    std::string& why) {
    // Only the first '=' splits the entry, so "D=/a=b" maps D to "/a=b".
    auto equals = entry.find('=');
    if (equals == std::string_view::npos) {
        why = "has no '='";
        return std::nullopt;
    }
    char letter = LetterOf(entry.substr(0, equals));
    std::string path(Stripped(entry.substr(equals + 1)));
    // The first check that fails gives the reason, and the disk is asked only once the letter and
    // the form of the path are good.
    if (letter == 0) {
        why = "does not start with a drive letter A to Z";
    } else if (std::any_of(taken.begin(), taken.end(), [&](auto& d) { return d.Letter == letter; })) {
        why = std::string("maps drive ") + letter + ": a second time";
    } else if (path.empty() || path[0] != '/') {
        why = "does not name an absolute path";
    } else if (auto root = HostPath::CanonicalDirectory(path)) {
        return DriveRoot{letter, *root};
    } else {
        why = "does not name an existing directory";
    }
    return std::nullopt;
}

// C is left out when HOME is unset, relative or no existing directory; Z is added regardless, so
// the list is never empty.
std::vector<DriveRoot> DefaultDrives() {
    std::vector<DriveRoot> drives;
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        if (auto root = HostPath::CanonicalDirectory(home)) drives.push_back({'C', *root});
    }
    drives.push_back({'Z', "/"});
    return drives;
}

std::string WorkingDirectory() {
    std::string buffer(4096, '\0');
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        // ERANGE means the path did not fit, so the buffer doubles and the call is repeated; other
        // errors give an empty string.
        if (errno != ERANGE) return {};
        buffer.resize(buffer.size() * 2);
    }
    // Going through the C string drops the zero bytes that fill the rest of the buffer.
    return buffer.c_str();
}
}  // namespace

// Drives come back sorted by letter, so the first drive is the lowest letter,
// and with link-free roots, so they compare with the working directory.
std::vector<DriveRoot> ParseDriveMap(std::string_view text, std::vector<std::string>& rejected) {
    std::vector<DriveRoot> drives;
    while (!text.empty()) {
        auto semicolon = text.find(';');
        std::string_view entry = Stripped(text.substr(0, semicolon));
        text = semicolon == std::string_view::npos ? std::string_view() : text.substr(semicolon + 1);
        if (entry.empty()) continue;
        std::string why;
        // Only accepted drives are passed on: the first good entry for a letter wins, and a
        // refused "C=/nowhere" does not block a later "C=/".
        if (auto drive = ParseEntry(entry, drives, why)) {
            drives.push_back(*drive);
        } else {
            rejected.push_back("\"" + std::string(entry) + "\" " + why);
        }
    }
    std::sort(drives.begin(), drives.end(),
              [](const DriveRoot& a, const DriveRoot& b) { return a.Letter < b.Letter; });
    return drives;
}

FileSystem FileSystem::FromEnvironment(std::vector<std::string>* notes) {
    std::vector<DriveRoot> drives;
    const char* map = std::getenv("TROV_DRIVES");
    if (map != nullptr && map[0] != '\0') {
        std::vector<std::string> rejected;
        drives = ParseDriveMap(map, rejected);
        for (const auto& why : rejected) {
            std::fprintf(stderr, "trov: TROV_DRIVES entry %s; it is ignored\n", why.c_str());
            if (notes != nullptr) notes->push_back("TROV_DRIVES: " + why);
        }
        if (drives.empty()) {
            std::fprintf(stderr, "trov: TROV_DRIVES maps no drive; using C=$HOME;Z=/\n");
            if (notes != nullptr) notes->push_back("TROV_DRIVES maps no drive; using C=$HOME;Z=/");
        }
    }
    // An unset or empty variable also ends up here, but without a message.
    if (drives.empty()) drives = DefaultDrives();
    FileSystem files(std::move(drives), WorkingDirectory());
    // Outside programs start in the process's directory, so it follows the drive's.
    if (::chdir(files.HostCurrentDirectory().c_str()) != 0) files.SelectDrive(files.CurrentDrive());
    return files;
}
