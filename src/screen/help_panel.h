#pragma once
#include "screen/console.h"

// The command summary beside the file list, its command letters highlighted.
void HelpPanel(Console& con);
