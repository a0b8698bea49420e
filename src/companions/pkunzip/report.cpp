/*
 * Sends the program's messages through one function, which counts failures first and then prints,
 * drops or keeps the line by the report's mode.
 */
#include "companions/pkunzip/report.h"

#include <cstdio>

#include "companions/shared/printable.h"

namespace pkunzip {

namespace {

std::string Problem(std::string_view name, std::string_view why) {
    return "PKUNZIP: " + Printable(name) + ": " + std::string(why) + "\n";
}

}  // namespace

void Report::Say(Line line) {
    if (line.Counted) ++failures_;
    if (mode_ == Silent) return;
    if (mode_ == Kept) return kept_.push_back(std::move(line));
    // Text still waiting for standard output goes first, so that both streams read in order on one
    // terminal.
    if (line.Problem) std::fflush(stdout);
    std::fputs(line.Text.c_str(), line.Problem ? stderr : stdout);
}

void Report::Progress(std::string_view verb, std::string_view name, std::string_view after) {
    // "testing" gets four spaces; a longer verb than 11 gets none, where the subtraction would
    // wrap.
    Say({std::string(verb.size() < 11 ? 11 - verb.size() : 0, ' ') + std::string(verb) + ": " +
             Printable(name) + Printable(after) + "\n",
         false, false});
}

void Report::Failure(std::string_view name, std::string_view why) {
    Say({Problem(name, why), true, true});
}

void Report::Notice(std::string_view name, std::string_view why) {
    Say({Problem(name, why), true, false});
}

void Report::PassOn(Report& other) {
    for (Line& line : kept_) other.Say(std::move(line));
    kept_.clear();
    // The other report has counted these lines anew, so a count left here would add them twice.
    failures_ = 0;
}

}  // namespace pkunzip
