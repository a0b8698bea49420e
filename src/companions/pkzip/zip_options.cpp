/*
 * Reads the command line from left to right into one ZipRequest. Option words count until the
 * first other word, which becomes the archive; whatever follows is a name, even "-r". Letters
 * within a word are taken one by one, and an unknown letter or a clash of actions refuses the
 * whole command line.
 */
#include "companions/pkzip/zip_options.h"

namespace {
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A leading '/' also starts a host path such as /tmp/a.zip: only a word
// without further separators or dots is taken for options.
bool IsOptionWord(std::string_view arg) {
    if (arg.size() < 2) return false;
    // No look at the rest here, so an archive whose name starts with '-' needs "--" before it.
    // With '/', "/ar" is options but "/a.zip" is not.
    if (arg[0] == '-') return true;
    return arg[0] == '/' && arg.find_first_of("/\\.", 1) == std::string_view::npos;
}

ZipAction ActionOf(char letter) {
    switch (letter) {
    case 'u': return ZipAction::Update;
    case 'f': return ZipAction::Freshen;
    case 'd': return ZipAction::Delete;
    case 'v': return ZipAction::View;
    default: return ZipAction::Add;
    }
}

// One option word into the request; false for a letter that means nothing
// or an action that contradicts one already given.
bool TakeOptions(std::string_view word, ZipRequest& request, bool& actionGiven) {
    for (char c : word.substr(1)) {
        char letter = Lower(c);
        if (letter >= '0' && letter <= '9') {
            // A later digit replaces an earlier one: "-19" ends at level 9.
            request.Level = letter - '0';
        } else if (letter == 'm') {
            request.Move = true;
        } else if (letter == 'r') {
            request.Recurse = true;
        } else if (std::string_view("aufdv").find(letter) != std::string_view::npos) {
            ZipAction action = ActionOf(letter);
            // actionGiven tells a typed -a from the default Add: "-u" alone is fine, "-a -u" is
            // refused, and "-u -u" passes.
            if (actionGiven && request.Action != action) return false;
            request.Action = action;
            actionGiven = true;
        } else {
            return false;
        }
    }
    return true;
}
}  // namespace

std::optional<ZipRequest> ParseZipCommandLine(const std::vector<std::string>& args) {
    ZipRequest request;
    bool actionGiven = false;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        // An empty Archive means none has been named yet, so empty words must not reach it.
        if (arg.empty()) continue;
        if (!optionsEnded && request.Archive.empty() && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && request.Archive.empty() && IsOptionWord(arg)) {
            if (!TakeOptions(arg, request, actionGiven)) return std::nullopt;
        } else if (request.Archive.empty()) {
            request.Archive = arg;
        } else {
            request.Names.push_back(arg);
        }
    }
    // Checked after the loop because -m may come before or after the action.
    bool movesNothing = request.Action == ZipAction::Delete || request.Action == ZipAction::View;
    if (request.Archive.empty() || (request.Move && movesNothing)) return std::nullopt;
    return request;
}

std::string WithZipExtension(std::string name) {
    std::size_t lastPart = name.find_last_of("/\\");
    lastPart = lastPart == std::string::npos ? 0 : lastPart + 1;
    // The search starts past the last separator, so "v1.2/backup" still gains its extension.
    if (name.find('.', lastPart) == std::string::npos) name += ".zip";
    return name;
}
