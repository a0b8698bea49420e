#pragma once

#include <string>
#include <string_view>
#include <vector>

// The command line as typed, for names and the title, and in upper case, where
// the switches are looked for; `Switches` is the upper-case copy with the two
// names blanked out. Positions are the same in all three. `Words` holds the
// arguments as the shell split them, so a quoted name may hold blanks.
struct CommandLine {
    std::string Typed;
    std::string Upper;
    std::string Switches;
    std::vector<std::string> Words;
};

// Truth values are kept as the program's own flags; the counts are plain ints.
struct PlixSettings {
    std::string SourceName;
    std::string TargetName;
    bool Numbered = true;
    bool TitleOn = false;
    std::string PageTitle;
    int RightMargin = 8;
    bool DoubleSpaced = false;
    bool ShowBanner = true;
};

// What a first argument written as a Linux tool's option asks for. Only one
// that begins with "--" is such an option; every other command line is
// PLIX's own, read as it always is. "--" alone ends the options.
enum class ToolOption { None, Help, Version, EndOfOptions, Unknown };
ToolOption ReadToolOption(std::string_view firstArgument);

// The words after the program's name, joined by blanks, leading blanks removed.
CommandLine MakeCommandLine(int argc, const char* const* argv);
CommandLine MakeCommandLine(std::string_view typed);

// A switch counts wherever its two characters occur outside the names, titles included.
bool HasSwitch(const CommandLine& line, char letter);

// The first two words: the shell's arguments when there are any, else the
// blank-separated words of the text, blanks and tabs before a word skipped.
// A word written as the program's switches (/Z, /d/N) is no name and ends the
// names; a missing name is empty.
void TakeNames(const CommandLine& line, PlixSettings& settings);

// /N, /T with its title and /D; /Z is applied before the banner, /R by the prompt.
void ApplySwitches(const CommandLine& line, PlixSettings& settings);

// The number a typed line starts with: blanks anywhere skipped, a leading minus,
// digits up to the first other character; no leading digit gives 0.
int ParseRightMargin(std::string_view typed);

// Source lines per page plus one, fixed by the spacing, the title and the numbers.
int LinesPerPage(const PlixSettings& settings);
