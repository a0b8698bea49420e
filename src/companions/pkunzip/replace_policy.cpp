/*
 * Settles whether an existing file gives way to an entry, from the options, an earlier "all" or
 * "keep all", or a question at the terminal. Such a standing answer is kept in the object, so it
 * holds for later calls on the same policy only.
 */
#include "companions/pkunzip/replace_policy.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "companions/shared/printable.h"

namespace pkunzip {

ReplacePolicy::ReplacePolicy(const Options& opts, bool userAtTerminal, Manner manner)
    : overwrite_(opts.Overwrite), newerOnly_(opts.NewerOnly), atTerminal_(userAtTerminal),
      deferring_(manner == Deferring) {}

ReplacePolicy::Answer ReplacePolicy::MayReplace(const std::string& shownName,
                                                std::optional<std::time_t> entryTime,
                                                std::time_t existingTime, Report& report) {
    auto yes = [](bool replace) { return replace ? Answer::Replace : Answer::Keep; };
    // This comes before the overwrite test, so newer-only wins when both are set and no question
    // is asked. An entry without a time, or with one equal to the file's, keeps the file.
    if (newerOnly_) return yes(entryTime && *entryTime > existingTime);
    if (overwrite_ || standing_ == Standing::All) return Answer::Replace;
    if (standing_ == Standing::None) return Answer::Keep;
    // A deferring policy never reads the terminal; its caller has to bring the entry again to one
    // that may ask.
    if (atTerminal_) return deferring_ ? Answer::AskFirst : yes(Ask(shownName));
    report.Notice(shownName, "exists, skipped (-o replaces it)");
    return Answer::Keep;
}

// An answer the program does not know asks again; the end of input keeps
// this file and every other.
bool ReplacePolicy::Ask(const std::string& shownName) {
    for (;;) {
        // The question goes to stderr, so buffered output is pushed out first to appear before it.
        std::fflush(stdout);
        std::string question = Printable(shownName) +
                               " exists. Replace it? (y)es, (n)o, (a)ll, (k)eep all: ";
        std::fputs(question.c_str(), stderr);
        char answer[64];
        if (std::fgets(answer, sizeof answer, stdin) == nullptr) {
            std::fputc('\n', stderr);
            standing_ = Standing::None;
            return false;
        }
        // No newline means the line did not fit in the 63 characters read; the rest is discarded,
        // or it would be taken as the next answer.
        if (std::strchr(answer, '\n') == nullptr) {
            int c = 0;
            while ((c = std::fgetc(stdin)) != EOF && c != '\n') {
            }
        }
        // Only the first letter counts, so "Yes" is a yes and an empty line asks again. The cast
        // keeps negative char values away from tolower, which is undefined for them.
        switch (std::tolower(static_cast<unsigned char>(answer[0]))) {
        case 'y': return true;
        case 'n': return false;
        case 'a': standing_ = Standing::All; return true;
        case 'k': standing_ = Standing::None; return false;
        default: break;
        }
    }
}

}  // namespace pkunzip
