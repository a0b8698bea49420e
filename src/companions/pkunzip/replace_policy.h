#pragma once
#include <ctime>
#include <optional>
#include <string>

#include "companions/pkunzip/command_line.h"
#include "companions/pkunzip/report.h"

namespace pkunzip {

// Whether an entry may take the place of a file that is already there: -o
// says always, -n only when the entry is newer; without either the user is
// asked at a terminal, and elsewhere the file stays.
class ReplacePolicy {
public:
    // Asking: the user is asked at a terminal. Deferring: a helper thread's
    // copy, which leaves the asking to the thread that speaks to the user.
    enum Manner { Asking, Deferring };
    ReplacePolicy(const Options& opts, bool userAtTerminal, Manner manner = Asking);

    enum class Answer { Replace, Keep, AskFirst };
    // `shownName` for the question, `existingTime` of the file there now.
    Answer MayReplace(const std::string& shownName, std::optional<std::time_t> entryTime,
                      std::time_t existingTime, Report& report);

private:
    enum class Standing { Ask, All, None };
    bool Ask(const std::string& shownName);

    bool overwrite_;
    bool newerOnly_;
    bool atTerminal_;
    bool deferring_;
    Standing standing_ = Standing::Ask;
};

}  // namespace pkunzip
