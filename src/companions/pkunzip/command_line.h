#pragma once
#include <string>
#include <vector>

namespace pkunzip {

enum class Action { Extract, List, Test };

struct Options {
    Action Do = Action::Extract;
    bool JunkDirectories = false;  // -j: every file straight into the target
    bool Overwrite = false;        // -o: replace without asking
    bool NewerOnly = false;        // -n: replace only with a newer entry
    std::string Archive;
    std::string Target;  // empty: the current directory
    std::vector<std::string> Names;
};

struct CommandLine {
    Options Opts;
    bool Help = false;
    std::string Error;  // why the line cannot be run; empty when it can
};

extern const char UsageLine[];

// Options begin with '-' or '/', in either case, and may be combined ("-jo",
// "/V"). A '/' word counts as options only when every letter is one, so
// "/tmp/a.zip" stays a path. "--" ends the options.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace pkunzip
