#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pkunzip {

// What the user reads while the program works: one progress line per entry
// on standard output, problems on standard error. It counts the problems,
// which make the exit status.
class Report {
public:
    // Kept: the lines wait, in order, until they are passed on to another
    // report; an entry put in by one thread of many speaks in its turn.
    enum Mode { Spoken, Silent, Kept };
    explicit Report(Mode mode = Spoken) : mode_(mode) {}

    // "  inflating: name", the verb right-aligned in 11 columns.
    void Progress(std::string_view verb, std::string_view name, std::string_view after = "");
    // "PKUNZIP: name: why", counted as a failure.
    void Failure(std::string_view name, std::string_view why);
    // "PKUNZIP: name: why", for the user's information only.
    void Notice(std::string_view name, std::string_view why);
    int Failures() const { return failures_; }
    // Says the kept lines through `other`, which counts their failures.
    void PassOn(Report& other);

private:
    struct Line {
        std::string Text;
        bool Problem;  // for standard error
        bool Counted;
    };
    void Say(Line line);

    Mode mode_;
    int failures_ = 0;
    std::vector<Line> kept_;
};

}  // namespace pkunzip
