/*
 * Splits a name at its first dot, so "a.tar.gz" gives "TAR.GZ" in mode 1 and "a" in mode 3.
 */
#include "archive/file_name.h"

#include "platform/cp437.h"

void FILENAME(std::string& name, std::string& part, int mode) {
    if (mode == 1) {
        std::string trimmed = name.substr(0, name.find_last_not_of(' ') + 1);
        std::size_t dot = trimmed.find('.');
        part = dot == std::string::npos ? std::string() : Cp437::Upper(trimmed.substr(dot + 1));
    } else if (mode == 3) {
        name = name.substr(0, name.find('.'));
    }
}
