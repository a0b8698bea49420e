/*
 * Turns a command line into names, switches and page settings. MakeCommandLine keeps the typed
 * text and an upper-case copy, then blanks the names out of a third copy, which HasSwitch and
 * ApplySwitches search. These copies have equal length, so an offset found in one cuts the right
 * text from another. TakeNames and the blanking both rely on NameSpans, which keeps them agreed on
 * what is a name.
 */
#include "formatter/plix_settings.h"

#include <algorithm>
#include <limits>

namespace {

// Changes no length and ignores the locale, which keeps offsets equal between the copies.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Offsets into Typed, with End one past the last character.
struct Span {
    size_t Start = 0;
    size_t End = 0;
};

// Finds the word starting at or after `pos` and leaves `pos` behind it.
Span NextWord(std::string_view text, size_t& pos) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    // A tab is skipped before a word but does not end one. At the end of the text the span is
    // empty.
    const size_t start = pos;
    while (pos < text.size() && text[pos] != ' ') ++pos;
    return {start, pos};
}

constexpr std::string_view SwitchLetters = "NTRDPZH";

// "/Z", "/d/N": a word made of the program's switches and nothing else.
bool IsSwitchWord(std::string_view word) {
    // Switches come in pairs, so an odd length rules a word out; /tmp has an even length but fails
    // at its second pair, which starts with m.
    if (word.empty() || word.size() % 2 != 0) return false;
    for (size_t i = 0; i < word.size(); i += 2) {
        if (word[i] != '/' || SwitchLetters.find(UpperAscii(word[i + 1])) == std::string_view::npos)
            return false;
    }
    return true;
}

// Where the source and target names stand in the typed text. On Linux /Z is a
// file in the root directory; a word written as switches ends the names, so
// `a.txt /Z` has no target rather than one in the root.
std::vector<Span> NameSpans(const CommandLine& line) {
    std::vector<Span> spans;
    size_t pos = 0;
    for (size_t i = 0; i < 2; ++i) {
        Span span;
        // Without shell arguments the words are cut at blanks; with them each argument is looked
        // up whole, so a quoted name keeps its blanks.
        if (line.Words.empty()) {
            span = NextWord(line.Typed, pos);
        } else {
            if (i >= line.Words.size()) break;
            // Searching from behind the first name lets `a.txt a.txt` yield two different spans.
            const size_t at = line.Typed.find(line.Words[i], pos);
            if (at == std::string::npos) break;
            pos = at + line.Words[i].size();
            span = {at, pos};
        }
        // An empty span is no switch word, so it is stored and later reads as an empty name.
        if (IsSwitchWord(std::string_view(line.Typed).substr(span.Start, span.End - span.Start))) break;
        spans.push_back(span);
    }
    return spans;
}

// On Linux a name is often a path full of slashes (/tmp/notes holds /T and
// /N); so the names are not searched for switches.
void Finish(CommandLine& line) {
    // Typed and Words must be filled before this call, since NameSpans reads both. For `/tmp/notes
    // out /N` the names become blanks of the same length, leaving only /N, still at offset 15.
    line.Upper = line.Typed;
    std::transform(line.Upper.begin(), line.Upper.end(), line.Upper.begin(), UpperAscii);
    line.Switches = line.Upper;
    for (const Span span : NameSpans(line))
        line.Switches.replace(span.Start, span.End - span.Start, span.End - span.Start, ' ');
}

}  // namespace

ToolOption ReadToolOption(std::string_view firstArgument) {
    if (!firstArgument.starts_with("--")) return ToolOption::None;
    if (firstArgument == "--") return ToolOption::EndOfOptions;
    if (firstArgument == "--help") return ToolOption::Help;
    if (firstArgument == "--version") return ToolOption::Version;
    return ToolOption::Unknown;
}

// Words stays empty here, which makes NameSpans split the text itself.
CommandLine MakeCommandLine(std::string_view typed) {
    const size_t first = typed.find_first_not_of(' ');
    CommandLine line;
    line.Typed = first == std::string_view::npos ? std::string() : std::string(typed.substr(first));
    Finish(line);
    return line;
}

CommandLine MakeCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line.Typed += ' ';
        line.Typed += argv[i];
        // An empty argument adds its joining blank to Typed but can never be taken as a name.
        if (argv[i][0] != '\0') line.Words.emplace_back(argv[i]);
    }
    const size_t first = line.Typed.find_first_not_of(' ');
    // Arguments made only of blanks leave Typed empty, which RunPlix answers with the help screen.
    line.Typed.erase(0, first == std::string::npos ? line.Typed.size() : first);
    Finish(line);
    return line;
}

bool HasSwitch(const CommandLine& line, char letter) {
    const char pattern[] = {'/', UpperAscii(letter), '\0'};
    return line.Switches.find(pattern) != std::string::npos;
}

void TakeNames(const CommandLine& line, PlixSettings& settings) {
    const std::vector<Span> spans = NameSpans(line);
    // Cut from Typed, so names keep their case; a missing span gives an empty string.
    const auto text = [&](size_t i) {
        return i < spans.size() ? line.Typed.substr(spans[i].Start, spans[i].End - spans[i].Start)
                                : std::string();
    };
    settings.SourceName = text(0);
    settings.TargetName = text(1);
}

void ApplySwitches(const CommandLine& line, PlixSettings& settings) {
    if (HasSwitch(line, 'N')) settings.Numbered = false;
    const size_t title = line.Switches.find("/T");
    if (title != std::string::npos) {
        settings.TitleOn = true;
        // The title runs to the end of the line, later switches included: `a b /TNotes /D` gives
        // the title "Notes /D" and double spacing as well.
        settings.PageTitle = line.Typed.substr(title + 2);
    }
    if (HasSwitch(line, 'D')) settings.DoubleSpaced = true;
}

int ParseRightMargin(std::string_view typed) {
    constexpr long Limit = std::numeric_limits<short>::max();
    bool negative = false;
    bool seenSign = false;
    bool seenDigit = false;
    long value = 0;
    for (const char c : typed) {
        if (IsBlank(c)) continue;
        // A minus counts once and only before the digits: "- 1 2x3" gives -12, while "5-3" stops
        // at 5.
        if (c == '-' && !seenSign && !seenDigit) {
            negative = seenSign = true;
        } else if (c >= '0' && c <= '9') {
            seenDigit = true;
            // Capped at 32768 after each digit, so a long row of digits cannot overflow. The extra
            // one is for negative numbers: -99999 gives -32768, but 99999 gives 32767.
            value = std::min(value * 10 + (c - '0'), Limit + 1);
        } else {
            break;
        }
    }
    value = negative ? -value : std::min(value, Limit);
    return static_cast<int>(value);
}

// The defaults, single spaced and numbered without a title, give 56 - 3 = 53, so 52 source lines;
// with a title it is 48.
int LinesPerPage(const PlixSettings& settings) {
    if (settings.DoubleSpaced) return 28 - (settings.TitleOn ? 2 : 0) - (settings.Numbered ? 1 : 0);
    return 56 - (settings.TitleOn ? 5 : 0) - (settings.Numbered ? 3 : 0);
}
