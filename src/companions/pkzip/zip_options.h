#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class ZipAction { Add, Update, Freshen, Delete, View };

// What one PKZIP command line asks for.
struct ZipRequest {
    ZipAction Action = ZipAction::Add;
    bool Move = false;               // the sources go once the archive is safely written
    bool Recurse = false;            // named directories are zipped with everything below them
    int Level = 6;                   // 0 stores
    std::string Archive;             // as typed
    std::vector<std::string> Names;  // as typed; "@name" is a list file of names
};

inline constexpr std::string_view ZipUsage =
    "usage: PKZIP [-a|-u|-f|-d|-v] [-m] [-r] [-0..-9] archive[.zip] [@listfile] [names...]";

// Options come before the archive name, led by '-' or '/', in either case and
// combined as in "-ar". Empty when the command line cannot be carried out.
std::optional<ZipRequest> ParseZipCommandLine(const std::vector<std::string>& args);

// "backup" becomes "backup.zip"; a name whose last part holds a dot keeps it.
std::string WithZipExtension(std::string name);
