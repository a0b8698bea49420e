#pragma once
#include <string>
#include <string_view>

namespace pkunzip {

// What the user reads while the program works: one progress line per entry
// on standard output, problems on standard error. It counts the problems,
// which make the exit status.
class Report {
public:
    enum Mode { Spoken, Silent };
    explicit Report(Mode mode = Spoken) : silent_(mode == Silent) {}

    // "  inflating: name", the verb right-aligned in 11 columns.
    void Progress(std::string_view verb, std::string_view name, std::string_view after = "");
    // "PKUNZIP: name: why", counted as a failure.
    void Failure(std::string_view name, std::string_view why);
    // "PKUNZIP: name: why", for the user's information only.
    void Notice(std::string_view name, std::string_view why);
    int Failures() const { return failures_; }

private:
    bool silent_;
    int failures_ = 0;
};

}  // namespace pkunzip
