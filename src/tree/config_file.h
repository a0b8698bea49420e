#pragma once
#include "state/trov.h"

// Loads the tree and the editor settings from the current drive's TROV.CFG,
// or scans the drive when it has none or it cannot be read; the StatusLine
// then says why the file was not used. The editor settings are taken only
// from a file that this user's TROV wrote, and the tree only as far as it
// stays on the drive.
void ReadTree(Trov& app);
// Writes the editor settings and the tree to the current drive's TROV.CFG,
// replacing the old file whole or not at all, and records it as written by
// this user. What could not be written is said on the StatusLine.
void WriteConfig(Trov& app);
// Scans the drive afresh and writes the new tree. A file that cannot be
// replaced (read-only, or in a root that takes no file) is loaded again
// instead, without a word, as a write-protected disk would have it.
void WriteFreshTree(Trov& app);
