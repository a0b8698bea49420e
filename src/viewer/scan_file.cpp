#include "viewer/scan_file.h"

#include <algorithm>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/open_file.h"
#include "viewer/byte_scan.h"

namespace {

// The search goes by 4096-byte blocks, sixteen of them to one read: one
// system call per block made the read calls, not the search, the cost.
constexpr std::size_t BlockSize = 4096;
constexpr std::size_t BlocksPerRead = 16;

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool SameByte(char p, char b) {
    if (p == '?') return true;
    if (IsLetter(p)) return AsciiLower(b) == AsciiLower(p);
    return p == b;
}

// How often a byte turns up in text, roughly, as a rank: higher is commoner.
// Letters count for both cases, as both are looked for.
int Commonness(char c) {
    constexpr std::string_view ByFrequency = "zqjxkvbpygfwmucldrhsnioate";
    if (c == ' ') return 40;
    if (c == '\n' || c == '\r') return 20;
    if (IsLetter(c)) return 10 + static_cast<int>(ByFrequency.find(AsciiLower(c)));
    if (c >= '0' && c <= '9') return 12;
    if (c > ' ' && c < 127) return 10;
    return 0;
}

// The byte of the pattern that is rarest in text, not '?'; npos for none.
std::size_t RarestByte(std::string_view pattern) {
    std::size_t best = std::string_view::npos;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '?') continue;
        if (best == std::string_view::npos || Commonness(pattern[i]) < Commonness(pattern[best])) best = i;
    }
    return best;
}

bool MatchesAt(std::string_view bytes, std::size_t at, std::string_view pattern) {
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (!SameByte(pattern[i], bytes[at + i])) return false;
    return true;
}

}  // namespace

// Candidates come from a many-bytes-at-a-time scan for one literal byte of
// the pattern in both cases, the one rarest in text; only those are compared
// in full. They come in order, so the first full match is the first match.
std::size_t FindPattern(std::string_view bytes, std::string_view pattern) {
    if (pattern.size() > bytes.size()) return std::string_view::npos;
    std::size_t lead = RarestByte(pattern);
    if (lead == std::string_view::npos) return 0;
    char lower = AsciiLower(pattern[lead]);
    char upper = AsciiUpper(pattern[lead]);
    std::size_t last = bytes.size() - pattern.size();  // last possible match start
    std::size_t from = lead;
    while (from <= last + lead) {
        const char* hit = FindEitherByte(bytes.data() + from, last + lead + 1 - from, lower, upper);
        if (hit == nullptr) break;
        std::size_t at = static_cast<std::size_t>(hit - bytes.data()) - lead;
        if (MatchesAt(bytes, at, pattern)) return at;
        from = at + lead + 1;
    }
    return std::string_view::npos;
}

std::int64_t SCANFILE(const std::string& hostPath, std::string_view pattern, std::int64_t start) {
    OpenFile file;
    if (file.Open(hostPath, OpenFile::Mode::Read) != 0) return -1;
    auto length = static_cast<std::int64_t>(file.Size());
    start = std::max<std::int64_t>(start, 1);
    auto patternLength = static_cast<std::int64_t>(pattern.size());
    if (length < 1 || patternLength > length || start > length) return 0;
    if (pattern.empty()) return start;
    file.AdviseSequential();
    // A block must be longer than the overlap, or the search would not move on.
    auto block = std::min<std::int64_t>(
        std::max<std::int64_t>(BlockSize * BlocksPerRead, patternLength + 1), length);
    std::vector<char> bytes(static_cast<std::size_t>(block));
    std::int64_t offset = start - 1;
    for (;;) {
        auto want = static_cast<std::size_t>(std::min(block, length - offset));
        std::size_t got = 0;
        if (file.ReadAt(static_cast<std::uint64_t>(offset), bytes.data(), want, got) != 0) return 0;
        std::size_t at = FindPattern(std::string_view(bytes.data(), got), pattern);
        if (at != std::string_view::npos) return offset + static_cast<std::int64_t>(at) + 1;
        // A short read means the file shrank: what is left has been searched.
        if (got < want || offset + static_cast<std::int64_t>(got) >= length) return 0;
        offset += static_cast<std::int64_t>(got) - patternLength;
    }
}
