#pragma once
#include "platform/command_shell.h"
#include "platform/file_system.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

// What the program may touch of the machine; start-up builds the real one,
// tests build one over memory and temporary drives.
struct Platform {
    Screen& Display;
    Keyboard& Keys;
    FileSystem& Files;
    CommandShell& Shell;
};
