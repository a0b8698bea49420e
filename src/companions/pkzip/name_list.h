#pragma once
#include <string>
#include <string_view>
#include <vector>

// A name without the trailing blanks and carriage return that pad it.
std::string_view TrimmedName(std::string_view name);

// The names of a list file, one a line, each trimmed; blank lines are
// skipped. 0 or the errno of reading it.
int ReadNameList(const std::string& hostPath, std::vector<std::string>& names);
