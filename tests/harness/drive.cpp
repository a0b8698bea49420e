/*
 * Lets a test date files on its temporary drive by local clock time and put runnable shell scripts
 * there.
 */
#include "drive.h"

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

Drive::Drive(std::string letter) : TempDir("trov-drive"), letter_(std::move(letter)) {}

void Drive::Touch(const std::string& relative, const std::string& localTime) const {
    std::tm when{};
    std::sscanf(localTime.c_str(), "%d-%d-%d %d:%d:%d", &when.tm_year, &when.tm_mon, &when.tm_mday,
                &when.tm_hour, &when.tm_min, &when.tm_sec);
    when.tm_year -= 1900;
    when.tm_mon -= 1;
    // A negative value makes mktime work out whether daylight time applied on that date; zero
    // would shift summer times.
    when.tm_isdst = -1;
    std::time_t seconds = std::mktime(&when);
    struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimensat(AT_FDCWD, Path(relative).c_str(), times, 0);
}

void Drive::WriteScript(const std::string& relative, const std::string& body) const {
    Write(relative, "#!/bin/sh\n" + body);
    SetMode(relative, 0755);
}
