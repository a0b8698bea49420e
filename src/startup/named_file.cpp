#include "startup/named_file.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/open_file.h"
#include "startup/command_line.h"

namespace {

bool IsFile(const FileSystem& files, const std::string& hostPath) {
    return files.Exists(hostPath) && !files.IsDirectory(hostPath);
}

bool NamesDirectory(const FileSystem& files, const std::string& word) {
    std::optional<std::string> host = word.front() != '/' ? files.Resolve(word) : std::nullopt;
    return (host && files.IsDirectory(*host)) || files.IsDirectory(word);
}

std::string Reason(const FileSystem& files, const std::string& word) {
    std::string hostPath = NamedFile(files, word);
    if (hostPath.empty()) return std::strerror(NamesDirectory(files, word) ? EISDIR : ENOENT);
    OpenFile file;
    int error = file.Open(hostPath, OpenFile::Mode::Read);
    // The file is there, so a refusal without a system error is its kind.
    if (error == ENOENT) return "Not a regular file";
    return error == 0 ? std::string() : std::strerror(error);
}

}  // namespace

// The word is already host text, so it skips the code page conversion that
// answers typed into the program get. A word that begins with '/' is looked
// up only as a host path, so a switch never turns into a file of the root.
std::string NamedFile(const FileSystem& files, const std::string& word) {
    if (word.empty()) return {};
    if (word.front() != '/') {
        std::optional<std::string> host = files.Resolve(word);
        if (host && IsFile(files, *host)) return *host;
    }
    return IsFile(files, word) ? word : std::string();
}

std::string WhyNotViewable(const FileSystem& files, std::string_view commandTail) {
    std::string word = ParseCommandLine(commandTail, [&files](const std::string& w) {
                           return !NamedFile(files, w).empty();
                       }).FileArg;
    if (word.empty()) return {};
    std::string reason = Reason(files, word);
    return reason.empty() ? reason : "cannot view " + word + ": " + reason;
}
