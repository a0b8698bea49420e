#pragma once
#include "state/trov.h"

// Builds the TreeTable of the current drive by walking its directories from
// the root, depth first, each directory's subdirectories by name. A tree too
// big for the table loses its deepest levels, and the StatusLine says so.
void ScanTree(Trov& app);
