#include "companions/pkunzip/command_line.h"

#include <cctype>
#include <string_view>

namespace pkunzip {

const char UsageLine[] = "usage: PKUNZIP [-v|-t] [-d|-j] [-o|-n] archive [target] [name...]";

namespace {

constexpr std::string_view OptionLetters = "vtdjonh?";

bool IsOptionLetter(char c) {
    return OptionLetters.find(static_cast<char>(std::tolower(static_cast<unsigned char>(c)))) !=
           std::string_view::npos;
}

bool IsSlashOptions(std::string_view word) {
    if (word.size() < 2 || word[0] != '/') return false;
    for (char c : word.substr(1))
        if (!IsOptionLetter(c)) return false;
    return true;
}

// False for a letter that is no option.
bool ApplyLetter(char letter, CommandLine& line) {
    Options& opts = line.Opts;
    switch (std::tolower(static_cast<unsigned char>(letter))) {
    case 'v': opts.Do = Action::List; return true;
    case 't': opts.Do = Action::Test; return true;
    case 'd': opts.JunkDirectories = false; return true;
    case 'j': opts.JunkDirectories = true; return true;
    case 'o': opts.Overwrite = true; return true;
    case 'n': opts.NewerOnly = true; return true;
    case 'h':
    case '?': line.Help = true; return true;
    default: return false;
    }
}

void ApplyOptions(std::string_view letters, CommandLine& line) {
    for (char c : letters) {
        if (ApplyLetter(c, line)) continue;
        line.Error = std::string("PKUNZIP: unknown option '") + c + "'; " + UsageLine;
        return;
    }
}

void AddOperand(const std::string& word, Options& opts, int& operands) {
    if (operands == 0) opts.Archive = word;
    else if (operands == 1) opts.Target = word;
    else opts.Names.push_back(word);
    ++operands;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    int operands = 0;
    bool optionsEnded = false;
    for (const std::string& word : args) {
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && word == "--help") {
            line.Help = true;
        } else if (!optionsEnded && word.size() > 1 && word[0] == '-') {
            ApplyOptions(std::string_view(word).substr(1), line);
        } else if (!optionsEnded && IsSlashOptions(word)) {
            ApplyOptions(std::string_view(word).substr(1), line);
        } else {
            AddOperand(word, line.Opts, operands);
        }
        if (!line.Error.empty()) return line;
    }
    if (!line.Help && line.Opts.Archive.empty()) line.Error = UsageLine;
    return line;
}

}  // namespace pkunzip
