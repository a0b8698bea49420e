#pragma once
#include <string>
#include <vector>

namespace pkunzip {

// One run from the command line's words to the exit status: 0 when all went
// well, 1 when anything failed, 2 for a command line that cannot be run.
int RunPkunzip(const std::vector<std::string>& args);

}  // namespace pkunzip
