#include "startup/command_line.h"

#include <vector>

#include "platform/cp437.h"

namespace {

constexpr std::size_t WordTableSize = 20;

std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words(1);
    for (char c : text) {
        if (c == ' ') words.emplace_back();
        else words.back() += c;
    }
    return words;
}

}  // namespace

CommandLine ParseCommandLine(std::string_view tail,
                             const std::function<bool(const std::string&)>& isExistingFile) {
    auto start = tail.find_first_not_of(" \t");
    tail = start == std::string_view::npos ? std::string_view() : tail.substr(start);
    // The file name is kept as typed: Linux names are case-sensitive.
    std::vector<std::string> typed = SplitWords(tail);
    std::vector<std::string> words = SplitWords(Cp437::Upper(tail));

    CommandLine line;
    bool firstIsFile = isExistingFile && !typed[0].empty() && isExistingFile(typed[0]);
    if (firstIsFile || words[0].find('/') == std::string::npos) line.FileArg = typed[0];
    // Words past the table's end are ignored, as the table holds no more.
    for (std::size_t i = firstIsFile ? 1 : 0; i < words.size() && i < WordTableSize; ++i)
        if (words[i].find('/') != std::string::npos) line.Switches += words[i];
    return line;
}
