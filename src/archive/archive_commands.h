#pragma once
#include "state/trov.h"

// Z: the tagged files into an archive the user names, through PKZIP.
void ZipTagged(Trov& app);
// U: the highlighted archive unpacked into a target the user types.
void UnzipHighlighted(Trov& app);
// V: the highlighted archive's contents shown in the viewer.
void ViewArchive(Trov& app);
