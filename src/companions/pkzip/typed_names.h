#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

// Names typed on the command line or written by TROV into a list file, found
// as TROV finds a typed path, from the working directory.
class TypedNames {
public:
    // The drives of TROV_DRIVES (else C=$HOME;Z=/) around the working
    // directory; when no drive holds it, the host root is one more drive.
    TypedNames();

    // The host path a typed name stands for: the name as the host spells it
    // when that exists; for a host path whose directory exists as spelled,
    // its last name in any case or as typed; else component by component,
    // exactly and then in any case, with either separator and a drive
    // letter; else the one file TROV shows under that name. A last component
    // that does not exist is kept as typed; empty when a directory on the
    // way is missing.
    std::optional<std::string> HostPathOf(std::string_view typed) const;
    // True when the name, from the working directory, is a file as spelled.
    bool ExistsAsSpelled(std::string_view typed) const;
    const std::string& WorkingDirectory() const { return cwd_; }
    const FileSystem& Files() const { return files_; }
    // An absolute host path with "." and ".." worked out by name.
    std::string Absolute(std::string_view hostPath) const;

private:
    std::string cwd_;
    FileSystem files_;
};
