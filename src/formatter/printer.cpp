/*
 * Gives print mode a descriptor to write to, either a device opened for appending or a pipe into a
 * child running lp. Open comes first, the caller writes to Fd, and Finish closes that end and
 * collects the outcome. For lp a second pipe carries back what it says, which becomes the error
 * text if it fails.
 */
#include "formatter/printer.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Leading blank lines are skipped, so the complaint shown is the first line with text.
std::string FirstLine(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) {
        return {};
    }
    const size_t end = text.find_first_of("\r\n", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string ReadAll(int fd) {
    std::string text;
    char chunk[1024];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        // A read error ends the text like a normal end; the size limit keeps a talkative child
        // from filling memory.
        if (got <= 0 || text.size() > 64 * 1024) return text;
        text.append(chunk, static_cast<size_t>(got));
    }
}

// In the child: the job on stdin, everything lp says into the complaint pipe.
[[noreturn]] void RunSpooler(int jobIn, int complaintsOut, const std::string& title) {
    // An ignored SIGPIPE would survive exec, so lp gets the default back.
    signal(SIGPIPE, SIG_DFL);
    // The duplicates lack close-on-exec and stay open in lp, while the original pipe ends close at
    // exec.
    dup2(jobIn, STDIN_FILENO);
    dup2(complaintsOut, STDOUT_FILENO);
    dup2(complaintsOut, STDERR_FILENO);
    // Must stay alive until execvp, as the argument list points into it.
    const std::string titleOption = "-t" + title;
    std::vector<char*> args = {const_cast<char*>("lp"), const_cast<char*>("-s")};
    if (!title.empty()) args.push_back(const_cast<char*>(titleOption.c_str()));
    args.push_back(nullptr);
    execvp("lp", args.data());
    // Standard error is the complaint pipe by now, so the parent reads this text as if lp had said
    // it.
    const std::string why = std::string("cannot run lp: ") + std::strerror(errno) + "\n";
    (void)!write(STDERR_FILENO, why.data(), why.size());
    // Skips the exit handlers and stdio buffers copied from the parent, which would otherwise run
    // or be written twice.
    _exit(127);
}

}  // namespace

Printer::~Printer() {
    // Reaps an lp that was never finished; its complaint is lost.
    if (spooler_ > 0) Finish();
}

bool Printer::Open(const std::string& device, const std::string& title, std::string& problem) {
    device_ = device;
    if (device.empty()) return StartSpooler(title, problem);
    // Appended, as a printer adds pages: each job follows the ones before it.
    const int error = OpenForWriting(device, O_APPEND, output_);
    if (error != 0) {
        problem = device + ": " + std::strerror(error);
        return false;
    }
    return true;
}

bool Printer::StartSpooler(const std::string& title, std::string& problem) {
    int job[2];
    int said[2];
    if (pipe2(job, O_CLOEXEC) != 0) {
        problem = std::strerror(errno);
        return false;
    }
    if (pipe2(said, O_CLOEXEC) != 0) {
        problem = std::strerror(errno);
        close(job[0]);
        close(job[1]);
        return false;
    }
    spooler_ = fork();
    if (spooler_ == 0) RunSpooler(job[0], said[1], title);
    // Saved at once, because the closes below may change errno.
    const int forkError = errno;
    close(job[0]);
    // While the parent held this end, ReadAll would never see the end of lp's output.
    close(said[1]);
    output_ = FileHandle(job[1]);
    complaints_ = FileHandle(said[0]);
    if (spooler_ < 0) {
        problem = std::string("cannot start lp: ") + std::strerror(forkError);
        output_.Close();
        complaints_.Close();
        return false;
    }
    return true;
}

std::string Printer::SpoolerComplaint() {
    const std::string said = ReadAll(complaints_.Get());
    // Closed before the wait, so an lp still talking past the size limit gets a broken pipe rather
    // than blocking forever.
    complaints_.Close();
    int status = 0;
    while (waitpid(spooler_, &status, 0) < 0 && errno == EINTR) {
    }
    spooler_ = -1;
    // What lp says is dropped when it succeeds.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return {};
    }
    const std::string line = FirstLine(said);
    return line.empty() ? std::string("lp failed") : line;
}

std::string Printer::Finish() {
    // Closing comes first: lp reads its input to the end, and waiting with the pipe open would
    // hang both sides.
    const int closeError = output_.Close();
    if (spooler_ > 0) return SpoolerComplaint();
    return closeError != 0 ? device_ + ": " + std::strerror(closeError) : std::string();
}
