#pragma once
#include <string>

#include "state/trov.h"

// PKTMP.LST, the file the archive commands share with the archiver: always
// in the current directory, always made new, so a file of the user's of that
// name (in any case) is never overwritten and no link is followed.
constexpr const char* WorkListName = "PKTMP.LST";

// True when a file of that name, in any case, is in the current directory.
bool WorkListTaken(const Trov& app);
// The list of the tagged files for the archiver, one per line. A name is
// written as listed when that leads back to the file, else as it is on disk;
// names holding a line break cannot be listed and are counted in `left`.
std::string TaggedNameLines(const Trov& app, int& left);
// Makes PKTMP.LST with the text; false when it cannot be made.
bool CreateWorkList(const Trov& app, const std::string& text);
void DeleteWorkList(const Trov& app);
