/*
 * Gives tests a scratch directory that is removed with its object, and ways to run PKUNZIP and
 * other programs in it. A run that is waited for takes one path: Options turns RunOptions into
 * ProgramOptions, the global RunProgram does the work, and Result hands back a RunResult, adding a
 * test failure on a timeout. StartPkunzip does not wait and returns a process id instead.
 */
#include "pkunzip_harness.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "program_run.h"

namespace pkunzip_test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    // mkdtemp writes the real name over the X's, so the pattern has to be a string it may change.
    std::string pattern = (fs::temp_directory_path() / "pkunzip-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
    // With links resolved, absolute paths built by Path match what a program sees after resolving
    // them.
    root_ = fs::canonical(pattern).string();
}

TempDir::~TempDir() {
    std::error_code ignored;
    // A directory that a test left without permissions would stop remove_all. Its mode is changed
    // before the increment that enters it, so the walk can go on inside. Links are passed over,
    // because chmod would follow them out of the tree.
    for (auto it = fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied,
                                                    ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) ::chmod(it->path().c_str(), 0755);
    }
    fs::remove_all(root_, ignored);
}

void TempDir::Write(const std::string& relative, const std::string& content) const {
    fs::create_directories(fs::path(Path(relative)).parent_path());
    std::ofstream(Path(relative), std::ios::binary) << content;
}

std::string TempDir::Read(const std::string& relative) const {
    std::ifstream in(Path(relative), std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

bool TempDir::Has(const std::string& relative) const {
    // lstat does not follow links, so a link that leads nowhere still counts as there.
    struct stat info {};
    return ::lstat(Path(relative).c_str(), &info) == 0;
}

void TempDir::SetTime(const std::string& relative, std::time_t seconds) const {
    // Access time and time of last change both get the value; for a link it is the link's own
    // times that change.
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    if (::utimensat(AT_FDCWD, Path(relative).c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        ADD_FAILURE() << "utimensat " << relative;
}

struct stat TempDir::Info(const std::string& relative) const {
    struct stat info {};
    if (::lstat(Path(relative).c_str(), &info) != 0) ADD_FAILURE() << "lstat " << relative;
    return info;
}

std::vector<std::string> TempDir::Listing(const std::string& relative) const {
    std::vector<std::string> paths;
    fs::path base = relative.empty() ? fs::path(root_) : fs::path(Path(relative));
    std::error_code ignored;
    // A missing directory gives an empty list, as the error makes an end iterator. Links to
    // directories are listed but not entered.
    for (auto it = fs::recursive_directory_iterator(base, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored))
        paths.push_back(it->path().lexically_relative(base).string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

namespace {

// The harness's options for these: the test's environment with the run's
// variables set over it.
ProgramOptions Options(const RunOptions& options) {
    ProgramOptions program;
    program.Dir = options.Dir;
    program.FileSizeLimit = options.FileSizeLimit;
    program.InheritEnvironment = true;
    program.Environment = options.Environment;
    return program;
}

RunResult Result(const ProgramResult& run) {
    if (run.TimedOut) ADD_FAILURE() << "the program wrote nothing for a minute";
    return {run.Status, run.Out, run.Err, run.PeakKilobytes};
}

std::vector<std::string> PkunzipCommand(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {PKUNZIP_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

}  // namespace

RunOptions In(const std::string& dir) {
    RunOptions options;
    options.Dir = dir;
    return options;
}

RunResult RunProgram(const std::vector<std::string>& argv, const RunOptions& options) {
    // Options leaves the input out, so each caller that has some sets it here.
    ProgramOptions program = Options(options);
    program.Input = options.Input;
    return Result(::RunProgram(argv, program));
}

RunResult Pkunzip(const std::vector<std::string>& args, const RunOptions& options) {
    return RunProgram(PkunzipCommand(args), options);
}

pid_t StartPkunzip(const std::vector<std::string>& args, const std::string& dir) {
    ProgramOptions program = Options(In(dir));
    program.Output = ProgramOptions::Streams::Discarded;
    return StartedProgram(PkunzipCommand(args), program).Release();
}

void Shell(const std::string& dir, const std::string& command) {
    RunResult result = RunProgram({"/bin/sh", "-c", command}, In(dir));
    // The assertion returns from Shell only; the calling test records the failure and runs on.
    ASSERT_EQ(result.Status, 0) << command << "\n" << result.Out << result.Err;
}

RunResult PkunzipAtTerminal(const std::vector<std::string>& args, const std::string& dir,
                            const std::string& typed) {
    ProgramOptions program = Options(In(dir));
    program.OnTerminal = true;
    program.Input = typed;
    return Result(::RunProgram(PkunzipCommand(args), program));
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // A terminal turns "\n" into "\r\n", and getline takes away only the "\n".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace pkunzip_test
