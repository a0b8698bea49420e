#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A name without the trailing blanks and carriage return that pad it.
std::string_view TrimmedName(std::string_view name);

// True when a file of exactly that name exists.
using NameExists = std::function<bool(std::string_view name)>;

// A name as written when a file of that very name exists, else trimmed:
// list files pad names with blanks, but a name on disk may itself begin or
// end with blanks, or be nothing else.
std::string_view ListedName(std::string_view name, const NameExists& exists);

// The names of a list file, one a line, each as ListedName takes it after
// its line end; lines that come to nothing are skipped. 0 or the errno of
// reading it.
int ReadNameList(const std::string& hostPath, const NameExists& exists, std::vector<std::string>& names);
