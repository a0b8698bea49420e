#pragma once
#include <string>

#include "state/file_entry.h"
#include "state/trov.h"

// One run of the copy or move command over the tagged files.
struct CopyRun {
    bool Move = false;   // the copy is flushed to disk before success is reported
    std::string Target;  // as typed; gets its backslash once, on the first file
    std::string Chosen;  // a directory chosen in the tree, by its host name; else empty
    int Copied = 0;
    bool Declined = false;    // the latest file was not copied and keeps its source
    bool OntoItself = false;  // the latest file's target is the file itself
    int Failure = 0;          // the number to show after "error ", 0 for none
    std::string Source;       // host path of the latest file
    std::string TargetHost;   // the target directory on the host, once found
};

// A target ends in a backslash or a colon before the file's name is put after it.
void AppendBackslash(std::string& target);

// Copies one file of the current directory into the run's target directory,
// asking before it replaces a file there. Leaves the outcome in `run`.
void CopyOne(Trov& app, const FileEntry& entry, CopyRun& run);
