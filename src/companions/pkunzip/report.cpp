#include "companions/pkunzip/report.h"

#include <cstdio>

#include "companions/pkunzip/printable.h"

namespace pkunzip {

namespace {

void Message(std::string_view name, std::string_view why) {
    std::fflush(stdout);
    std::string line = "PKUNZIP: " + Printable(name) + ": " + std::string(why) + "\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace

void Report::Progress(std::string_view verb, std::string_view name, std::string_view after) {
    std::string line = std::string(verb.size() < 11 ? 11 - verb.size() : 0, ' ') + std::string(verb) + ": " +
                       Printable(name) + Printable(after) + "\n";
    std::fputs(line.c_str(), stdout);
}

void Report::Failure(std::string_view name, std::string_view why) {
    ++failures_;
    if (!silent_) Message(name, why);
}

void Report::Notice(std::string_view name, std::string_view why) {
    if (!silent_) Message(name, why);
}

}  // namespace pkunzip
