#pragma once
#include <string>
#include <vector>

// The editor EDIT starts: $VISUAL, else $EDITOR, else sensible-editor, else
// vi. Each candidate is a complete argument vector for exec; the next one is
// tried only when the program of the one before does not exist.
//
// A variable of plain words ("code -w") is split on blanks, as a shell would;
// one that holds quotes or other shell syntax runs as `sh -c 'EDITOR "$@"'`,
// so the variable means what it means to the user's shell while the file
// names stay arguments the shell never reads as commands.
std::vector<std::vector<std::string>> EditorCandidates(const char* visual, const char* editor,
                                                       const std::vector<std::string>& files);

// The arguments without the empty ones at the end (a command line padded with
// blanks leaves them).
std::vector<std::string> WithoutTrailingEmpty(std::vector<std::string> args);
