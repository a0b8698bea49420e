#pragma once
#include <string>

// Where TROV keeps what it remembers of the user's files between runs:
// $XDG_STATE_HOME/trov when that is an absolute path, else
// $HOME/.local/state/trov. Empty when no home directory is known.
std::string StateDirectory();

// Makes the state directory, and any missing directory above it, with mode
// 0700. 0 when it is there and the user's own directory, a link neither; an
// errno value otherwise (EACCES for a directory of another user).
int MakeStateDirectory(const std::string& dir);
