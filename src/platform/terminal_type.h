#pragma once

// Whether terminfo knows the terminal type (nullptr: $TERM) and the terminal
// can show a full screen: place the cursor anywhere and clear. Asked apart
// from newterm, which keeps memory it never frees when it fails.
bool UsableTerminalType(const char* type, int fd);
