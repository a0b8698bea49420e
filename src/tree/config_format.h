#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "state/trov.h"

// What a TROV.CFG holds: the editor settings of its first line and the tree
// lines after it, at most MaxTreeLines of them.
struct ConfigContent {
    bool HasEditorLine = false;  // an empty file has none
    std::string EditorName;
    std::string EditorSwitches;
    std::vector<TreeEntry> Tree;
};

// Any bytes are read without complaint. A byte 26 ends the file; CR LF, a
// lone CR and a lone LF each end a line. The first line is the editor's
// name, a comma and its switches, blanks at their starts dropped; without a
// comma the whole line is the name. Each later line is a tree line:
// columns 1 to 35 its TreeLine, from column 40 its TreePath; one that is
// blank in both is left out. Lines past the table's capacity are left unread.
ConfigContent ParseConfig(std::string_view bytes);

// A tree is its drive's own. Left out: a line whose TreePath does not begin
// with the drive's letter, a colon and a backslash, and one that holds a ".."
// name, which no scan writes and which could lead out of the root. An empty
// TreePath is the root and stays.
void KeepOwnDrive(std::vector<TreeEntry>& tree, char drive);

// The bytes of a TROV.CFG: lines ending in CR LF, TreeLines filled to 35
// columns, four blanks, the TreePath. A tree line whose text would break the
// file's lines is left out, and with its path its whole subtree.
std::string FormatConfig(std::string_view editorName, std::string_view editorSwitches,
                         const std::vector<TreeEntry>& tree);
