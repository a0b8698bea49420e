/*
 * Turns the user's editor setting into argument vectors ready for exec. EditorCandidates takes the
 * first setting that holds a word and passes it to Command, which splits it or wraps it in a shell
 * call and then appends the file names. Only when neither setting holds a word are there two
 * candidates.
 */
#include "companions/edit/editor_command.h"

#include <string_view>

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool IsPlainCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || IsBlank(c) ||
           std::string_view("._-+,:@%/=").find(c) != std::string_view::npos;
}

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        std::size_t start = i;
        while (i < text.size() && !IsBlank(text[i])) ++i;
        if (i > start) words.emplace_back(text.substr(start, i - start));
    }
    return words;
}

std::vector<std::string> Command(std::string_view setting, const std::vector<std::string>& files) {
    std::vector<std::string> args;
    bool plain = true;
    for (char c : setting) plain = plain && IsPlainCharacter(c);
    if (plain) {
        args = Words(setting);
    } else {
        // The last element becomes the shell's $0 and the files $1 onwards; without it "$@" would
        // lose the first file.
        args = {"/bin/sh", "-c", std::string(setting) + " \"$@\"", std::string(setting)};
    }
    args.insert(args.end(), files.begin(), files.end());
    return args;
}

// A variable of blanks counts as unset; otherwise Command would return the files alone and the
// first would be run as the program.
bool HasWords(const char* setting) { return setting != nullptr && !Words(setting).empty(); }
}  // namespace

std::vector<std::vector<std::string>> EditorCandidates(const char* visual, const char* editor,
                                                       const std::vector<std::string>& files) {
    if (HasWords(visual)) return {Command(visual, files)};
    if (HasWords(editor)) return {Command(editor, files)};
    return {Command("sensible-editor", files), Command("vi", files)};
}

std::vector<std::string> WithoutTrailingEmpty(std::vector<std::string> args) {
    while (!args.empty() && args.back().empty()) args.pop_back();
    return args;
}
