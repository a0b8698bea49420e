#pragma once
#include "state/trov.h"

// Shows the FileList with its highlight bar, tags with Space, and returns on
// any other key: CommandKey, CursorIndex and CurrentFile are set.
void BrowseFiles(Trov& app);
// The page of the list that holds CursorIndex, as the browser shows it, for
// drawing the screen again after a resize while a command runs.
void DrawFilePage(Trov& app);
void TagAll(Trov& app);
void ClearTags(Trov& app);
