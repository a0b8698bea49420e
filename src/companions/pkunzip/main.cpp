#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "companions/pkunzip/pkunzip_run.h"

int main(int argc, char** argv) {
    // Names in archives are converted to the user's character set.
    std::setlocale(LC_CTYPE, "");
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
