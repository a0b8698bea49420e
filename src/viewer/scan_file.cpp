#include "viewer/scan_file.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/mapped_file.h"
#include "platform/open_file.h"
#include "viewer/byte_scan.h"
#include "viewer/char_pattern.h"
#include "viewer/file_slices.h"

namespace {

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
// out those at `taken` and `alsoTaken`; npos for none. Of two as rare, the
// first pick takes the earlier and the later picks the one farther from the
// first: bytes side by side go together in text ("qu"), bytes apart much less.
std::size_t RarestByte(std::string_view pattern, std::size_t taken,
                       std::size_t alsoTaken = std::string_view::npos) {
    std::size_t best = std::string_view::npos;
    auto distance = [taken](std::size_t i) { return i > taken ? i - taken : taken - i; };
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '?' || i == taken || i == alsoTaken) continue;
        if (best == std::string_view::npos) best = i;
        int rank = Commonness(pattern[i]);
        int bestRank = Commonness(pattern[best]);
        bool fartherTie = taken != std::string_view::npos && rank == bestRank &&
                          distance(i) > distance(best);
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
// One of ASCII without '?' is looked for byte by byte; any other is read as
// characters.
struct Needle {
    explicit Needle(std::string_view text)
        : pattern(text), lead(RarestByte(text, std::string_view::npos)), other(RarestByte(text, lead)),
          third(RarestByte(text, lead, other)) {
        if (third == std::string_view::npos) third = lead;
        if (CharPattern::Needed(text)) chars.emplace(text);
    }
    // The most bytes a match takes.
    std::size_t MaxLength() const { return chars ? chars->MaxLength() : pattern.size(); }
    std::string_view pattern;
    std::size_t lead;   // npos when the pattern is all '?'
    std::size_t other;  // npos when it has one literal byte
    std::size_t third;  // `lead` again when it has no third
    std::optional<CharPattern> chars;
};

// Candidates come from a many-bytes-at-a-time scan for two literal bytes of
// the pattern at once, the two rarest in text (and a third where they meet), as one byte alone lets
// through far too many on text where no letter is rare; only candidates
// are compared in full. They come in order, so the first full match is the
// first match. Only matches that start below `below` count: a match of
// characters may be shorter than the overlap, and one that starts past a
// slice's end is the next slice's.
std::size_t FindNeedle(std::string_view bytes, const Needle& needle,
                       std::size_t below = std::string_view::npos) {
    std::string_view pattern = needle.pattern;
    if (pattern.size() > bytes.size()) return std::string_view::npos;
    if (needle.chars) {
        std::size_t found = needle.chars->Find(bytes);
        return found < below ? found : std::string_view::npos;
    }
    if (needle.lead == std::string_view::npos) return 0;
    if (needle.other == std::string_view::npos) return FindByOneByte(bytes, pattern, needle.lead);
    PairByte a = Probe(pattern, needle.lead);
    PairByte b = Probe(pattern, needle.other);
    PairByte third = Probe(pattern, needle.third);
    std::size_t starts = bytes.size() - pattern.size() + 1;
    for (std::size_t from = 0;; from += 64) {
        PairHits found = FindPairs(bytes.data(), from, starts, a, b, third);
        if (found.hits == 0) return std::string_view::npos;
        from = found.first;
        for (std::uint64_t hits = found.hits; hits != 0; hits &= hits - 1) {
            std::size_t at = from + static_cast<std::size_t>(__builtin_ctzll(hits));
            if (MatchesAt(bytes, at, pattern)) return at;
        }
    }
}

// One search shared by its workers. Slices are handed out in file order;
// each is searched up to the longest match less one past its end, so a
// match that begins in it is found whole there. A slice ends with a match
// or with a read that failed; the earliest slice that ended gives the
// result, and once one has, no slice after it is searched on.
class SearchRun {
public:
    // Without a mapping the file is read, `plan.ChunkSize` bytes at a time.
    SearchRun(const OpenFile& file, const MappedFile* map, const Slices& slices, const Needle& needle,
              std::int64_t length, const SlicePlan& plan, const SliceWatch& watch)
        : file_(file), map_(map), slices_(slices), needle_(needle), watch_(watch), length_(length),
          overlap_(needle.MaxLength() - 1),
          carryRoom_((overlap_ + PageBuffers::Page - 1) / PageBuffers::Page * PageBuffers::Page),
          chunk_(std::max<std::size_t>(plan.ChunkSize, 1)),
          window_(std::max<std::size_t>(plan.MapWindow, 1)), outcomes_(slices.Count(), 0) {}

    // The chunk is read to a page boundary of the buffer, with room before it
    // for the end of the chunk before; a mapped file needs none.
    std::size_t BufferSize() const { return map_ != nullptr ? 0 : carryRoom_ + chunk_; }

    void Work(char* buffer) {
        for (;;) {
            std::size_t i = next_.fetch_add(1, std::memory_order_relaxed);
            if (i >= outcomes_.size() || i > ended_.load(std::memory_order_relaxed)) return;
            if (watch_.Starting) watch_.Starting(i);
            if (map_ != nullptr) SearchMappedSlice(i);
            else SearchSlice(i, buffer);
            if (watch_.Left) watch_.Left(i);
        }
    }

    // Valid once every worker is done.
    std::int64_t Result() const {
        std::size_t first = ended_.load();
        return first < outcomes_.size() ? outcomes_[first] : 0;
    }

private:
    void SearchSlice(std::size_t i, char* buffer) {
        char* into = buffer + carryRoom_;
        std::int64_t stop = std::min(slices_.End(i) + static_cast<std::int64_t>(overlap_), length_);
        std::size_t carry = 0;
        for (std::int64_t at = slices_.Begin(i); at < stop;) {
            if (ended_.load(std::memory_order_relaxed) < i) return;
            // After the first, reads begin on a multiple of the chunk in the file.
            auto chunk = static_cast<std::int64_t>(chunk_);
            auto want = static_cast<std::size_t>(std::min(chunk - at % chunk, stop - at));
            std::size_t got = 0;
            if (file_.ReadAt(static_cast<std::uint64_t>(at), into, want, got) != 0) return End(i, 0);
            std::string_view bytes(into - carry, carry + got);
            std::size_t found = FindNeedle(
                bytes, needle_, StartsBefore(slices_.End(i), at - static_cast<std::int64_t>(carry)));
            if (found != std::string_view::npos)
                return End(i,
                           at - static_cast<std::int64_t>(carry) + static_cast<std::int64_t>(found) + 1);
            // A short read means the file shrank: what is left has been searched.
            if (got < want) return End(i, 0);
            at += static_cast<std::int64_t>(got);
            carry = std::min(overlap_, bytes.size());
            std::memmove(into - carry, bytes.data() + bytes.size() - carry, carry);
        }
    }

    // Each window is searched up to the longest match less one past its
    // end, as a slice is. A file shortened meanwhile ends the slice as a
    // short read does.
    void SearchMappedSlice(std::size_t i) {
        std::int64_t end = slices_.End(i);
        for (std::int64_t at = slices_.Begin(i); at < end;) {
            if (ended_.load(std::memory_order_relaxed) < i) return;
            std::int64_t windowEnd = WindowEnd(at, end, window_);
            std::int64_t stop = std::min(windowEnd + static_cast<std::int64_t>(overlap_), length_);
            std::string_view bytes(map_->Data() + at, static_cast<std::size_t>(stop - at));
            std::size_t found = std::string_view::npos;
            std::size_t starts = StartsBefore(end, at);
            if (!ScanMapped(*map_, [&] { found = FindNeedle(bytes, needle_, starts); }))
                return End(i, 0);
            // Past the slice's end, the pages read belong to a window that
            // another worker may have scanned and given back already.
            std::int64_t given = windowEnd < end || stop == windowEnd
                                     ? windowEnd
                                     : WindowEnd(stop, length_, window_);
            map_->Release(static_cast<std::uint64_t>(at), static_cast<std::uint64_t>(given));
            if (found != std::string_view::npos)
                return End(i, at + static_cast<std::int64_t>(found) + 1);
            at = windowEnd;
        }
    }

    // How many starts from `viewStart` on lie before the slice's end.
    static std::size_t StartsBefore(std::int64_t sliceEnd, std::int64_t viewStart) {
        return static_cast<std::size_t>(std::max<std::int64_t>(sliceEnd - viewStart, 0));
    }

    void End(std::size_t i, std::int64_t outcome) {
        outcomes_[i] = outcome;
        std::size_t first = ended_.load();
        while (i < first && !ended_.compare_exchange_weak(first, i)) {
        }
    }

    const OpenFile& file_;
    const MappedFile* map_;
    const Slices& slices_;
    const Needle needle_;
    const SliceWatch& watch_;
    std::int64_t length_;
    std::size_t overlap_;
    std::size_t carryRoom_;
    std::size_t chunk_;
    std::size_t window_;
    std::vector<std::int64_t> outcomes_;
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> ended_{std::numeric_limits<std::size_t>::max()};
};

}  // namespace

std::size_t FindPattern(std::string_view bytes, std::string_view pattern) {
    return FindNeedle(bytes, Needle(pattern));
}

std::int64_t SCANFILE(const std::string& hostPath, std::string_view pattern, std::int64_t start) {
    return ScanFileInSlices(hostPath, pattern, start, std::nullopt);
}

std::int64_t ScanFileInSlices(const std::string& hostPath, std::string_view pattern, std::int64_t start,
                              const std::optional<SlicePlan>& plan, const SliceWatch& watch) {
    OpenFile file;
    if (file.Open(hostPath, OpenFile::Mode::Read) != 0) return -1;
    auto length = static_cast<std::int64_t>(file.Size());
    start = std::max<std::int64_t>(start, 1);
    auto patternLength = static_cast<std::int64_t>(pattern.size());
    if (length < 1 || patternLength > length || start > length) return 0;
    if (pattern.empty()) return start;
    file.AdviseSequential();
    SlicePlan chosen = plan.value_or(SlicePlan{});
    if (!plan && WorthSlicing(length - (start - 1))) chosen = DefaultPlan();
    return ScanOpenFile(file, length, pattern, start, chosen, watch);
}

std::int64_t ScanOpenFile(const OpenFile& file, std::int64_t length, std::string_view pattern,
                          std::int64_t start, const SlicePlan& plan, const SliceWatch& watch) {
    MappedFile map;
    bool mapped = plan.MapFile && map.Map(file, static_cast<std::uint64_t>(length)) == 0;
    const Slices slices(start - 1, length, plan.SliceSize);
    SearchRun run(file, mapped ? &map : nullptr, slices, Needle(pattern), length, plan, watch);
    RunWorkers(WorkersFor(plan, slices.Count()), run.BufferSize(),
               [&run](char* buffer) { run.Work(buffer); });
    return run.Result();
}
