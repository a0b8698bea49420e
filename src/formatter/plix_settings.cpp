#include "formatter/plix_settings.h"

#include <algorithm>
#include <limits>

namespace plix {
namespace {

char UpperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads the word starting at or after `pos` and leaves `pos` behind it.
std::string NextWord(std::string_view text, size_t& pos) {
    while (pos < text.size() && IsBlank(text[pos])) {
        ++pos;
    }
    const size_t start = pos;
    while (pos < text.size() && text[pos] != ' ') {
        ++pos;
    }
    return std::string(text.substr(start, pos - start));
}

}  // namespace

CommandLine MakeCommandLine(std::string_view typed) {
    const size_t first = typed.find_first_not_of(' ');
    CommandLine line;
    line.Typed = first == std::string_view::npos ? std::string() : std::string(typed.substr(first));
    line.Upper = line.Typed;
    std::transform(line.Upper.begin(), line.Upper.end(), line.Upper.begin(), UpperAscii);
    return line;
}

CommandLine MakeCommandLine(int argc, const char* const* argv) {
    std::string typed;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            typed += ' ';
        }
        typed += argv[i];
    }
    CommandLine line = MakeCommandLine(typed);
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '\0') {
            line.Words.emplace_back(argv[i]);
        }
    }
    return line;
}

bool HasSwitch(const CommandLine& line, char letter) {
    const char pattern[] = {'/', UpperAscii(letter), '\0'};
    return line.Upper.find(pattern) != std::string::npos;
}

void TakeNames(const CommandLine& line, PlixSettings& settings) {
    if (!line.Words.empty()) {
        settings.SourceName = line.Words[0];
        settings.TargetName = line.Words.size() > 1 ? line.Words[1] : std::string();
        return;
    }
    size_t pos = 0;
    settings.SourceName = NextWord(line.Typed, pos);
    settings.TargetName = NextWord(line.Typed, pos);
}

void ApplySwitches(const CommandLine& line, PlixSettings& settings) {
    if (HasSwitch(line, 'N')) {
        settings.Numbered = false;
    }
    const size_t title = line.Upper.find("/T");
    if (title != std::string::npos) {
        settings.TitleOn = true;
        settings.PageTitle = line.Typed.substr(title + 2);
    }
    if (HasSwitch(line, 'D')) {
        settings.DoubleSpaced = true;
    }
}

int ParseRightMargin(std::string_view typed) {
    constexpr long Limit = std::numeric_limits<short>::max();
    bool negative = false;
    bool seenSign = false;
    bool seenDigit = false;
    long value = 0;
    for (const char c : typed) {
        if (IsBlank(c)) {
            continue;
        }
        if (c == '-' && !seenSign && !seenDigit) {
            negative = seenSign = true;
        } else if (c >= '0' && c <= '9') {
            seenDigit = true;
            value = std::min(value * 10 + (c - '0'), Limit + 1);
        } else {
            break;
        }
    }
    value = negative ? -value : std::min(value, Limit);
    return static_cast<int>(value);
}

int LinesPerPage(const PlixSettings& settings) {
    if (settings.DoubleSpaced) {
        return 28 - (settings.TitleOn ? 2 : 0) - (settings.Numbered ? 1 : 0);
    }
    return 56 - (settings.TitleOn ? 5 : 0) - (settings.Numbered ? 3 : 0);
}

}  // namespace plix
