#pragma once
#include <array>
#include <ctime>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "platform/file_system.h"

// A file's FileDetails from what the host tells of it, for the listing and
// for the lookup of one file.

// The local time of a last change as files show it. The C library's
// conversion takes a lock that threads listing side by side would queue on,
// and the files of one directory often share their times (they came out of
// one archive or one copy), so each listing thread keeps those it has turned.
class LocalTimes {
public:
    void Fill(std::time_t when, FileDetails& details);

private:
    struct Turned {
        bool Done = false;
        std::time_t When = 0;
        FileDetails Time;
    };
    std::array<Turned, 64> turned_{};
};

// False unless the file's user.DOSATTRIB says its archive bit is clear.
bool ArchiveClear(const std::string& path);
// 0 with `clear` set from the file's user.DOSATTRIB, or the errno of asking.
int ReadArchiveClear(const std::string& path, bool& clear);

FileDetails DetailsOf(const struct stat& info, std::string_view name, bool archiveClear,
                      LocalTimes& times);
// A link that leads nowhere: a system file of no size, dated by the link.
FileDetails DanglingDetails(const struct stat& link, std::string_view name, LocalTimes& times);
