#pragma once
#include <cstdio>
#include <string>

#include "companions/pkzip/archive_file.h"
#include "companions/shared/printable.h"

// The archive a run works on: the file, and its name as the user gave it.
struct ZipTarget {
    ArchiveFile File;
    std::string Name;
};

inline constexpr int ExitFailed = 1;
inline constexpr int ExitUsage = 2;
inline constexpr int ExitInterrupted = 130;

// Says why the run stopped and that the archive is as it was; the status.
inline int StoppedBecause(const ZipTarget& target, const std::string& problem) {
    std::fprintf(stderr, "PKZIP: %s; %s %s\n", Printable(problem).c_str(),
                 Printable(target.Name).c_str(),
                 target.File.Exists ? "is left as it was" : "was not written");
    return problem == "interrupted" ? ExitInterrupted : ExitFailed;
}
