#pragma once
#include <string>

// What TROV keeps between runs goes, in every test process, to a directory
// of that process's own (XDG_STATE_HOME), removed when the process ends: no
// test reads or writes the user's, nor another test's at the same time.
// Sessions set it up. The path of TROV's own directory in it.
const std::string& TestStateDirectory();
