/*
 * Probes a terminal type through terminfo and gives back what the probe loaded.
 */
#include "platform/terminal_type.h"

#include <curses.h>
#include <term.h>

namespace {
bool Has(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    return value != nullptr && value != reinterpret_cast<char*>(-1) && value[0] != '\0';
}
}  // namespace

bool UsableTerminalType(const char* type, int fd) {
    int error = 0;
    if (setupterm(type, fd, &error) != OK) return false;
    bool usable = Has("cup") && Has("clear");
    TERMINAL* probe = cur_term;
    // Detached before it is freed, so cur_term is not left pointing at freed memory.
    set_curterm(nullptr);
    del_curterm(probe);
    return usable;
}
