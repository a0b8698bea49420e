#pragma once

// Whether terminfo knows the terminal type (nullptr: $TERM). Asked apart from
// newterm, which keeps memory it never frees when it fails.
bool KnownTerminalType(const char* type, int fd);
