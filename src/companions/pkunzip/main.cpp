#include <langinfo.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "companions/pkunzip/pkunzip_run.h"

namespace {

// Names in archives are converted to the user's character set. The C and
// POSIX locales have none beyond ASCII, and nothing to convert a UTF-8 name
// to; file names are bytes, so there a UTF-8 name is written as it is, as in
// a UTF-8 locale (cron, ssh and containers run in the C locale).
void UseUsersCharacterSet() {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") == 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

int main(int argc, char** argv) {
    UseUsersCharacterSet();
    // Without TZ the C library looks at /etc/localtime again for every time
    // it converts, one system call for each entry of an archive; naming the
    // same file once spares them.
    ::setenv("TZ", ":/etc/localtime", 0);
    // Past a file size limit a write fails and the file is removed, instead of
    // the program dying with half a file on the disk; a closed pipe is a
    // write error to report.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return pkunzip::RunPkunzip(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        std::fputs("PKUNZIP: out of memory\n", stderr);
        return 1;
    }
}
