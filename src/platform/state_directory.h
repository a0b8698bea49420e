#pragma once
#include <string>

// Where TROV keeps what it remembers between runs: $XDG_STATE_HOME/trov, or
// ~/.local/state/trov when that is unset. A relative XDG_STATE_HOME counts as
// unset, as the base directory convention asks. Empty without an absolute
// HOME either.
std::string StateDirectory();

// Makes the directory and the missing ones above it, each with mode 0700;
// one that is there already is left as it is.
int MakeStateDirectory(const std::string& dir);
