#pragma once
#include "state/trov.h"

// Shows the FileList with its highlight bar, tags with Space, and returns on
// any other key: CommandKey, CursorIndex and CurrentFile are set.
void BrowseFiles(Trov& app);
void TagAll(Trov& app);
void ClearTags(Trov& app);
