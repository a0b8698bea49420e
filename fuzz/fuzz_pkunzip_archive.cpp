// PKUNZIP's opening and listing of an archive over any bytes: they go to a
// file of their own, and PKUNZIP lists it as -v does, its table thrown away,
// then tests it as -t does, which reads every entry's data and writes
// nothing. Whatever the bytes, each ends with a status and no sanitizer report.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "companions/pkunzip/pkunzip_run.h"

namespace {

std::string directory;
std::string archive;
// PKUNZIP's messages are closed off by -close_fd_mask; ours go to the
// standard error the target started with.
int messages = STDERR_FILENO;

void Fail(const char* why) {
    dprintf(messages, "fuzz_pkunzip_archive: %s\n", why);
    std::abort();
}

void RemoveDirectory() {
    ::unlink(archive.c_str());
    ::rmdir(directory.c_str());
}

void WriteArchive(const std::uint8_t* data, std::size_t size) {
    int fd = ::open(archive.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) Fail("cannot open the archive file");
    for (std::size_t done = 0; done < size;) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) Fail("cannot write the archive file");
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    messages = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (messages < 0) messages = STDERR_FILENO;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                          "/fuzz-pkunzip-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot make a directory");
    directory = pattern;
    archive = directory + "/input.bin";
    std::atexit(RemoveDirectory);
    // The table is not looked at; only how the run ends.
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0 || ::dup2(null, STDOUT_FILENO) < 0) Fail("cannot open /dev/null");
    ::close(null);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteArchive(data, size);
    for (const char* action : {"-v", "-t"}) {
        int status = pkunzip::RunPkunzip({action, archive});
        if (status != 0 && status != 1) Fail("an exit status a run never gives");
    }
    return 0;
}
