#pragma once

#include <string>
#include <sys/types.h>

#include "formatter/file_checks.h"

// Where print mode sends its bytes: the file or device named by PLIX_PRINTER,
// or the standard input of the spooler's `lp`, started without a shell.
class Printer {
public:
    Printer() = default;
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // `device` empty means the spooler. On failure `problem` says why, in a few words.
    bool Open(const std::string& device, const std::string& title, std::string& problem);
    int Fd() const { return output_.Get(); }
    // Ends the job; for the spooler, waits for `lp` and returns its complaint, if any.
    std::string Finish();

private:
    bool StartSpooler(const std::string& title, std::string& problem);
    std::string SpoolerComplaint();

    FileHandle output_;
    FileHandle complaints_;
    std::string device_;
    pid_t spooler_ = -1;
};
