/*
 * Carries one run from parsed arguments to exit status. Help and command line errors end it early;
 * otherwise the archive is located and handed to one action. The actions return nothing: what went
 * wrong is counted in the shared Report, and that count together with the state of standard output
 * decides the status.
 */
#include "companions/pkunzip/pkunzip_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "companions/pkunzip/archive_location.h"
#include "companions/pkunzip/command_line.h"
#include "companions/pkunzip/extract_archive.h"
#include "companions/pkunzip/list_archive.h"
#include "companions/pkunzip/report.h"
#include "companions/pkunzip/test_archive.h"

namespace pkunzip {

namespace {

constexpr char HelpText[] =
    "Lists, tests and unpacks zip, tar (plain, gzip, bzip2, xz, zstd) and 7z archives.\n"
    "  archive  the archive; \".zip\" is tried when it has no extension\n"
    "  target   the directory to unpack into (default: the current one), made when missing\n"
    "  name...  only these entries (and what lies below them), matched exactly, else ignoring case\n"
    "  -v  view the contents as a table     -t  test every entry, writing nothing\n"
    "  -d  keep the archive's directories   -j  put every file straight into the target\n"
    "  -o  replace files without asking     -n  replace files only with newer ones\n"
    "Options may begin with '/' too, in either case, and be combined: -jo, /V.\n";

// Output that never reached its file is a failure too: a full disk under a
// redirected listing must not look like an empty archive.
bool OutputWritten() {
    // Buffered text may meet its write error only at the flush, while ferror still remembers an
    // earlier write that failed, even if this flush succeeds.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    std::fprintf(stderr, "PKUNZIP: cannot write the output: %s\n", std::strerror(errno));
    return false;
}

}  // namespace

int RunPkunzip(const std::vector<std::string>& args) {
    CommandLine line = ParseCommandLine(args);
    // Help is looked at before the error, so a line that sets both prints the help and does not
    // return 2.
    if (line.Help) {
        std::printf("%s\n%s", UsageLine, HelpText);
        return OutputWritten() ? 0 : 1;
    }
    if (!line.Error.empty()) {
        std::fprintf(stderr, "%s\n", line.Error.c_str());
        return 2;
    }
    const Options& opts = line.Opts;
    Report report;
    std::optional<std::string> archivePath = FindArchive(opts.Archive);
    // The failure names the archive as typed, since there is no found path to show.
    if (!archivePath) {
        report.Failure(opts.Archive, "no such archive");
        return 1;
    }
    switch (opts.Do) {
    case Action::List: ListArchive(opts, *archivePath, report); break;
    case Action::Test: TestArchive(opts, *archivePath, report); break;
    case Action::Extract: ExtractArchive(opts, *archivePath, HostPathOf(opts.Target), report); break;
    }
    // Called before the failures are looked at: inside the condition below, a failed entry would
    // short-circuit it and an output error would go unreported.
    bool written = OutputWritten();
    return report.Failures() == 0 && written ? 0 : 1;
}

}  // namespace pkunzip
