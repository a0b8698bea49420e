#include "platform/terminal_type.h"

#include <curses.h>
#include <term.h>

bool KnownTerminalType(const char* type, int fd) {
    int error = 0;
    if (setupterm(type, fd, &error) != OK) return false;
    TERMINAL* probe = cur_term;
    set_curterm(nullptr);
    del_curterm(probe);
    return true;
}
