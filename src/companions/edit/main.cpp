/*
 * Starts the user's editor in place of this process. The main function drops trailing empty
 * arguments, asks EditorCandidates for the commands and tries them in order through Exec, which
 * comes back only on failure. ENOENT leads to the next candidate; another error ends with 126, and
 * running out of candidates with 127.
 */
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "companions/edit/editor_command.h"

namespace {
// Replaces this process, so the editor's exit status is EDIT's; returns the
// errno when the program cannot be started.
int Exec(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    // execvp finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    return errno;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files = WithoutTrailingEmpty({argv + 1, argv + argc});
    auto candidates = EditorCandidates(std::getenv("VISUAL"), std::getenv("EDITOR"), files);
    int error = ENOENT;
    for (auto& candidate : candidates) {
        error = Exec(candidate);
        if (error != ENOENT) {
            std::fprintf(stderr, "EDIT: cannot start %s: %s\n", candidate[0].c_str(),
                         std::strerror(error));
            return 126;
        }
    }
    std::fprintf(stderr, "EDIT: cannot start %s: %s\n", candidates.back()[0].c_str(),
                 std::strerror(error));
    return 127;
}
