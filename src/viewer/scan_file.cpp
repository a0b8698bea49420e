#include "viewer/scan_file.h"

#include <algorithm>
#include <cstdint>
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

// The literal byte of the pattern, not '?', that is rarest in text, leaving
// out the one at `taken`; npos for none. Of two as rare, the first pick takes
// the earlier and the second the one farther from the first: bytes side by
// side go together in text ("qu"), bytes apart much less.
std::size_t RarestByte(std::string_view pattern, std::size_t taken) {
    std::size_t best = std::string_view::npos;
    auto distance = [taken](std::size_t i) { return i > taken ? i - taken : taken - i; };
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '?' || i == taken) continue;
        if (best == std::string_view::npos) best = i;
        int rank = Commonness(pattern[i]);
        int bestRank = Commonness(pattern[best]);
        bool fartherTie = taken != std::string_view::npos && rank == bestRank && distance(i) > distance(best);
        if (rank < bestRank || fartherTie) best = i;
    }
    return best;
}

bool MatchesAt(std::string_view bytes, std::size_t at, std::string_view pattern) {
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (!SameByte(pattern[i], bytes[at + i])) return false;
    return true;
}

PairByte Probe(std::string_view pattern, std::size_t at) {
    char c = pattern[at];
    if (IsLetter(c)) return {at, AsciiLower(c), 0x20};
    return {at, c, 0};
}

// Candidates from a scan for the one literal byte, in both cases.
std::size_t FindByOneByte(std::string_view bytes, std::string_view pattern, std::size_t lead) {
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

// A pattern with the bytes its scan looks for chosen, once for a whole file.
struct Needle {
    explicit Needle(std::string_view text)
        : pattern(text), lead(RarestByte(text, std::string_view::npos)), other(RarestByte(text, lead)) {}
    std::string_view pattern;
    std::size_t lead;   // npos when the pattern is all '?'
    std::size_t other;  // npos when it has one literal byte
};

// Candidates come from a many-bytes-at-a-time scan for two literal bytes of
// the pattern at once, the two rarest in text, as one byte alone lets
// through far too many on text where no letter is rare; only candidates
// are compared in full. They come in order, so the first full match is the
// first match.
std::size_t FindNeedle(std::string_view bytes, const Needle& needle) {
    std::string_view pattern = needle.pattern;
    if (pattern.size() > bytes.size()) return std::string_view::npos;
    if (needle.lead == std::string_view::npos) return 0;
    if (needle.other == std::string_view::npos) return FindByOneByte(bytes, pattern, needle.lead);
    PairByte a = Probe(pattern, needle.lead);
    PairByte b = Probe(pattern, needle.other);
    std::size_t starts = bytes.size() - pattern.size() + 1;
    for (std::size_t from = 0;; from += 64) {
        PairHits found = FindPairs(bytes.data(), from, starts, a, b);
        if (found.hits == 0) return std::string_view::npos;
        from = found.first;
        for (std::uint64_t hits = found.hits; hits != 0; hits &= hits - 1) {
            std::size_t at = from + static_cast<std::size_t>(__builtin_ctzll(hits));
            if (MatchesAt(bytes, at, pattern)) return at;
        }
    }
}

}  // namespace

std::size_t FindPattern(std::string_view bytes, std::string_view pattern) {
    return FindNeedle(bytes, Needle(pattern));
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
    const Needle needle(pattern);
    std::int64_t offset = start - 1;
    for (;;) {
        auto want = static_cast<std::size_t>(std::min(block, length - offset));
        std::size_t got = 0;
        if (file.ReadAt(static_cast<std::uint64_t>(offset), bytes.data(), want, got) != 0) return 0;
        std::size_t at = FindNeedle(std::string_view(bytes.data(), got), needle);
        if (at != std::string_view::npos) return offset + static_cast<std::int64_t>(at) + 1;
        // A short read means the file shrank: what is left has been searched.
        if (got < want || offset + static_cast<std::int64_t>(got) >= length) return 0;
        offset += static_cast<std::int64_t>(got) - patternLength;
    }
}
