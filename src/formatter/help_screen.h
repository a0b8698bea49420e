#pragma once

#include "formatter/console.h"

// The four banner lines, between empty lines.
void ShowBanner(const Console& out);

// The usage summary that /H and an empty command line show.
void ShowHelpScreen(const Console& out);

// What --help and --version print.
void ShowUsage(const Console& out);
void ShowVersion(const Console& out);
