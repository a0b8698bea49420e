#pragma once
#include <functional>
#include <string>
#include <string_view>

struct CommandLine {
    std::string FileArg;   // the first word as typed, when it is no switch
    std::string Switches;  // every switch word, upper case, joined
};

// Splits the command tail at every single blank. `isExistingFile` tells a
// first word that names a file (which may hold '/') from a switch word.
CommandLine ParseCommandLine(std::string_view tail,
                             const std::function<bool(const std::string&)>& isExistingFile);
