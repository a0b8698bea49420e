#pragma once
#include "state/trov.h"

// The commands on the tagged files and on the highlighted file. Each leaves
// reading the directory again to the command loop.

// C: copies the tagged files into a directory the user names.
void CopyTagged(Trov& app);
// M: as C, then deletes each source once its copy is safely on disk.
void MoveTagged(Trov& app);
// D: deletes the tagged files the file system lets go, without a question.
void DeleteTagged(Trov& app);
// R: renames the highlighted file, never over an existing one.
void RenameHighlighted(Trov& app);
// L: writes the tagged names into a list file, one padded name a line.
void MakeListFile(Trov& app);
