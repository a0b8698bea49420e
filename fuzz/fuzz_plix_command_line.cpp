// PLIX's command line over any bytes. The first byte says how the rest comes:
// even, as the shell's words, split at NUL bytes; odd, as one typed line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "formatter/plix_settings.h"

namespace {

void Fail(const char* why) {
    std::fprintf(stderr, "fuzz_plix_command_line: %s\n", why);
    std::abort();
}

CommandLine FromWords(std::string_view bytes) {
    std::vector<std::string> words{"plix"};
    std::size_t start = 0;
    // The loop goes one step past the end so that the last word is closed as well: "a\0b" gives
    // "a" and "b", and no bytes at all give one empty word.
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] != '\0') continue;
        words.emplace_back(bytes.substr(start, i - start));
        start = i + 1;
    }
    // Pointers are taken only once the list of words is complete, because growing it could move
    // the strings and leave earlier pointers dangling.
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    // The result is dropped; the call is there so that the option reader also meets any text as
    // its first word.
    ReadToolOption(words.size() > 1 ? words[1] : "");
    return MakeCommandLine(static_cast<int>(argv.size()), argv.data());
}

void ExpectSound(const CommandLine& line) {
    if (line.Upper.size() != line.Typed.size() || line.Switches.size() != line.Typed.size())
        Fail("the three copies of the line differ in length");
    PlixSettings settings;
    TakeNames(line, settings);
    ApplySwitches(line, settings);
    // An empty name is found at position 0 of any line, so a name that was not given passes this
    // check.
    if (line.Typed.find(settings.SourceName) == std::string::npos ||
        line.Typed.find(settings.TargetName) == std::string::npos)
        Fail("a name that is not in the line");
    if (settings.SourceName.empty() && !settings.TargetName.empty()) Fail("a target without a source");
    if (settings.TitleOn && !line.Typed.ends_with(settings.PageTitle))
        Fail("a title not from the line's end");
    if (LinesPerPage(settings) < 1) Fail("no lines on a page");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    ExpectSound(data[0] % 2 == 0 ? FromWords(bytes) : MakeCommandLine(bytes));
    // The margin parser gets the same bytes uncut, NUL bytes included, whichever way the first
    // byte picked for the command line.
    int margin = ParseRightMargin(bytes);
    if (margin < -32768 || margin > 32767) Fail("a margin past a short's range");
    return 0;
}
