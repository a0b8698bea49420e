#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <string>
#include <sys/stat.h>

#include "drive.h"
#include "platform/utf8.h"
#include "viewer/byte_scan.h"
#include "viewer/scan_file.h"

namespace {

std::int64_t Scan(const std::string& content, const std::string& pattern, std::int64_t start) {
    Drive drive;
    drive.Write("f.txt", content);
    return SCANFILE(drive.Path("f.txt"), pattern, start);
}

TEST(ScanFile, Matching) {
    struct Case {
        const char* name;
        std::string content;
        std::string pattern;
        std::int64_t start;
        std::int64_t expected;
    } cases[] = {
        {"lower case finds capitals", "say HELLO there", "hello", 1, 5},
        {"capitals find lower case", "say hello there", "HeLLo", 1, 5},
        {"? matches any byte", "a-b a+b", "a?b", 2, 5},
        {"? matches line ends", "ab\r\ncd", "b??c", 1, 2},
        {"bytes above 127 compare exactly", "x\xe9y x\xc9y", "\xc9", 1, 6},
        {"non-letters do not fold", "[@", "`", 1, 0},
        {"match on the first byte", "word", "word", 1, 1},
        {"start past a match skips it", "word word", "word", 2, 6},
        {"start below 1 counts as 1", "word", "word", -5, 1},
        {"start beyond the length", "word", "w", 5, 0},
        {"match at the very end", "abcdef", "ef", 1, 5},
        {"pattern longer than the file", "abc", "abcd", 1, 0},
        {"empty file", "", "a", 1, 0},
        {"empty pattern matches at the start", "abc", "", 2, 2},
        {"no match", "abcabc", "abd", 1, 0},
        {"leading ? before a literal", "xyzab", "??z", 1, 1},
        {"all ? matches at once", "abc", "???", 1, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Scan(c.content, c.pattern, c.start), c.expected) << c.name;
}

// The pattern is UTF-8, as the find field gives it.
TEST(ScanFile, MatchingCharacters) {
    struct Case {
        const char* name;
        std::string content;
        std::string pattern;
        std::int64_t expected;
    } cases[] = {
        {"cyrillic capitals find lower case", "say \xd0\xbf\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82!",
         "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82", 5},
        {"cyrillic lower case finds capitals", "say \xd0\x9f\xd0\xa0\xd0\x98\xd0\x92\xd0\x95\xd0\xa2!",
         "\xd0\xbf\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82", 5},
        {"greek in either case", "\xce\xb1\xce\xb2 \xce\xa3\xce\xbf\xcf\x86", "\xcf\x83\xce\x9f\xce\xa6",
         6},
        {"latin with accents in either case", "CAF\xc3\x89", "caf\xc3\xa9", 1},
        {"another letter of the same lead byte is no match", "\xd0\xbf", "\xd0\xb0", 0},
        {"? takes a two-byte character", "caf\xc3\xa9!", "caf?!", 1},
        {"? takes a three-byte character",
         "a\xe6\x97\xa5"
         "b",
         "a?b", 1},
        {"? between cyrillic letters", "\xd0\xbf\xd1\x80\xd0\xb8", "\xd0\xbf?\xd0\xb8", 1},
        {"two ? are two characters",
         "a\xe6\x97\xa5\xe6\x9c\xac"
         "b",
         "a??b", 1},
        {"? is never half a character",
         "a\xe6\x97\xa5\xe6\x9c\xac"
         "b",
         "a?b", 0},
        {"? takes a byte that is no utf-8",
         "a\xff"
         "b",
         "a?b", 1},
        {"a cjk character matches only itself", "x\xe6\x97\xa5", "\xe6\x97\xa5", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(Scan(c.content, c.pattern, 1), c.expected) << c.name;
}

// Every match position around the block and read boundaries, starting at
// byte 1 and elsewhere, so each overlap is crossed at each offset.
TEST(ScanFile, MatchesAcrossBlockBoundariesAreFound) {
    Drive drive;
    for (std::int64_t boundary : {4096, 8192, 65536, 131072}) {
        std::string base(static_cast<std::size_t>(boundary) + 9000, '.');
        for (std::int64_t start : {std::int64_t{1}, std::int64_t{2}, boundary - 4000}) {
            for (std::int64_t at = boundary - 11; at <= boundary + 4; ++at) {
                std::string content = base;
                content.replace(static_cast<std::size_t>(at - 1), 10, "NeedleText");
                drive.Write("f.txt", content);
                EXPECT_EQ(SCANFILE(drive.Path("f.txt"), "needle?ext", start), at)
                    << "start " << start << ", at " << at;
            }
        }
    }
}

TEST(ScanFile, FileThatCannotBeOpenedGivesMinusOne) {
    Drive drive;
    EXPECT_EQ(SCANFILE(drive.Path("missing.txt"), "a", 1), -1);
    drive.MakeDir("dir");
    EXPECT_EQ(SCANFILE(drive.Path("dir"), "a", 1), -1);
    ASSERT_EQ(::mkfifo(drive.Path("fifo").c_str(), 0600), 0);
    EXPECT_EQ(SCANFILE(drive.Path("fifo"), "a", 1), -1) << "and it does not block";
}

// Byte by byte, for patterns of ASCII letters and single bytes: '?' takes
// one character of the text, a whole UTF-8 sequence where one starts.
std::size_t NaiveFind(const std::string& bytes, const std::string& pattern) {
    auto same = [](char p, char b) {
        bool letter = (p >= 'a' && p <= 'z') || (p >= 'A' && p <= 'Z');
        return letter ? (p | 0x20) == (b | 0x20) : p == b;
    };
    auto matchesAt = [&](std::size_t at) {
        for (char p : pattern) {
            if (at >= bytes.size()) return false;
            if (p == '?') at += Utf8::Front(std::string_view(bytes).substr(at)).Used;
            else if (!same(p, bytes[at++])) return false;
        }
        return true;
    };
    for (std::size_t at = 0; at + pattern.size() <= bytes.size(); ++at)
        if (matchesAt(at)) return at;
    return std::string::npos;
}

TEST(ScanFile, FindPatternAgreesWithAPlainSearch) {
    std::mt19937 rng(7);
    const char alphabet[] = "aAbB?@`[{\n\r\xe1\xc1";
    for (int round = 0; round < 3000; ++round) {
        std::string bytes(rng() % 200, ' ');
        for (char& c : bytes) c = alphabet[rng() % (sizeof alphabet - 1)];
        std::string pattern(1 + rng() % 4, ' ');
        for (char& c : pattern) c = alphabet[rng() % (sizeof alphabet - 1)];
        ASSERT_EQ(FindPattern(bytes, pattern), NaiveFind(bytes, pattern))
            << "round " << round << " pattern " << pattern;
    }
}

// Bytes the search could mistake for one another: letters in both cases,
// the bytes one case bit away from letters, bytes above 127 that differ in
// that bit too, line ends, '?' as a byte, and NUL.
const char ConfusableBytes[] = "aAbBqQzZ@[`{ \n\r?\0\xc1\xe1\xff";
const std::string Confusable(ConfusableBytes, sizeof ConfusableBytes - 1);

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Either few kinds of bytes, so patterns match often and nearly, or words
// in which every letter is as common as the others.
std::string RandomText(std::mt19937& rng, std::size_t size) {
    std::string text(size, ' ');
    bool even = rng() % 2 == 0;
    for (char& c : text) {
        if (even) c = rng() % 6 == 0 ? ' ' : static_cast<char>('a' + rng() % 26);
        else c = Confusable[rng() % Confusable.size()];
    }
    return text;
}

std::size_t RandomSize(std::mt19937& rng) {
    switch (rng() % 4) {
    case 0: return rng() % 300;
    case 1: return 65536 - 40 + rng() % 80;  // about one read
    case 2: return 131072 + rng() % 70000;   // two reads and more
    default: return rng() % 200000;
    }
}

// Mostly a piece of the text, so that it is there, with some letters in the
// other case and some bytes made '?'; else any bytes.
std::string RandomPattern(std::mt19937& rng, const std::string& text) {
    std::size_t length = 1 + rng() % 30;
    std::string pattern;
    if (text.size() >= length && rng() % 4 != 0) {
        pattern = text.substr(rng() % (text.size() - length + 1), length);
    } else {
        for (std::size_t i = 0; i < length; ++i) pattern += Confusable[rng() % Confusable.size()];
    }
    for (char& c : pattern) {
        unsigned roll = rng() % 10;
        if (roll == 0) c = '?';
        else if (roll < 4 && IsLetter(c)) c = static_cast<char>(c ^ 0x20);
    }
    return pattern;
}

// Puts text that the pattern matches at `at`: any byte for '?', letters in
// either case.
void Plant(std::mt19937& rng, std::string& text, const std::string& pattern, std::size_t at) {
    if (at + pattern.size() > text.size()) return;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '?') c = static_cast<char>(rng());
        else if (IsLetter(c) && rng() % 2 == 0) c = static_cast<char>(c ^ 0x20);
        text[at + i] = c;
    }
}

// Where a planted match is easiest to miss: the first and the last byte,
// across the end of the first or the second read of 16 blocks from the
// start (each read begins the pattern's length before the end of the last),
// across a block's end, across a page of the file (where slices are cut), or
// anywhere.
std::size_t PlantAt(std::mt19937& rng, std::size_t size, std::size_t length, std::size_t from) {
    constexpr std::size_t Read = 16 * 4096;
    std::size_t across = 1 + rng() % length;
    switch (rng() % 7) {
    case 0: return 0;
    case 1: return size >= length ? size - length : 0;
    case 2: return from + Read - across;
    case 3: return from + 2 * Read - length - across;
    case 4: return from + 4096 * (1 + rng() % 20) - across;
    case 5: return 4096 * (1 + rng() % 40) - across;
    default: return size == 0 ? 0 : rng() % size;
    }
}

// Small slices and odd chunks, some shorter than the pattern, so that a
// few kilobytes cross many edges; more workers than slices too.
const SlicePlan Plans[] = {
    {4096, 1000, 2}, {4096, 64, 3}, {8192, 333, 8}, {4096, 4096, 16}, {65536, 7, 4},
};

// The search done the plain way on the whole file.
std::int64_t PlainScan(const std::string& text, const std::string& pattern, std::int64_t start) {
    start = std::max<std::int64_t>(start, 1);
    auto length = static_cast<std::int64_t>(text.size());
    if (length < 1 || static_cast<std::int64_t>(pattern.size()) > length || start > length) return 0;
    std::size_t at = NaiveFind(text.substr(static_cast<std::size_t>(start - 1)), pattern);
    return at == std::string::npos ? 0 : start + static_cast<std::int64_t>(at);
}

TEST(ScanFile, AgreesWithAPlainSearchOnRandomFiles) {
    std::mt19937 rng(23);
    Drive drive;
    for (int round = 0; round < 400; ++round) {
        std::string text = RandomText(rng, RandomSize(rng));
        std::string pattern = RandomPattern(rng, text);
        std::int64_t start = rng() % 3 == 0 ? 1
                                            : static_cast<std::int64_t>(rng() % (text.size() + 3)) - 1;
        auto from = static_cast<std::size_t>(std::max<std::int64_t>(start, 1) - 1);
        for (int plants = static_cast<int>(rng() % 3); plants > 0; --plants)
            Plant(rng, text, pattern, PlantAt(rng, text.size(), pattern.size(), from));
        drive.Write("f.txt", text);
        std::int64_t expected = PlainScan(text, pattern, start);
        ASSERT_EQ(SCANFILE(drive.Path("f.txt"), pattern, start), expected)
            << "round " << round << ", size " << text.size() << ", start " << start << ", pattern "
            << ::testing::PrintToString(pattern);
        const SlicePlan& plan = Plans[round % std::size(Plans)];
        ASSERT_EQ(ScanFileInSlices(drive.Path("f.txt"), pattern, start, plan), expected)
            << "round " << round << " in slices of " << plan.SliceSize << ", chunks of "
            << plan.ChunkSize << ", " << plan.Workers << " workers";
        ASSERT_EQ(FindPattern(text, pattern), NaiveFind(text, pattern)) << "round " << round;
    }
}

// Holds one slice back until the slice after it has been left, so that the
// later slice ends first whatever the machine's timing.
class LaterSliceFirst {
public:
    explicit LaterSliceFirst(std::size_t held) : held_(held) {
        watch.Starting = [this](std::size_t slice) {
            if (slice != held_) return;
            std::unique_lock<std::mutex> lock(mutex_);
            // Bounded, so a run without a second worker ends all the same.
            overtaken_ = left_.wait_for(lock, std::chrono::seconds(30), [this] { return laterLeft_; });
        };
        watch.Left = [this](std::size_t slice) {
            if (slice != held_ + 1) return;
            std::lock_guard<std::mutex> lock(mutex_);
            laterLeft_ = true;
            left_.notify_all();
        };
    }
    bool Overtaken() {
        std::lock_guard<std::mutex> lock(mutex_);
        return overtaken_;
    }
    SliceWatch watch;

private:
    std::size_t held_;
    std::mutex mutex_;
    std::condition_variable left_;
    bool laterLeft_ = false;
    bool overtaken_ = false;
};

// A match on each side of every slice edge, and another in every slice
// after it; the slice the first match begins in is held back until the
// one after it has found its own, so the later match is always found first.
TEST(ScanFile, InSlicesTheFirstMatchInTheFileIsReportedAndEdgesAreCrossed) {
    Drive drive;
    for (const SlicePlan& plan : Plans) {
        const auto slice = static_cast<std::size_t>(plan.SliceSize);
        std::string later(slice * 6, '.');
        for (std::size_t at = slice / 2; at + 10 < later.size(); at += slice / 2)
            later.replace(at, 10, "needleTEXT");
        for (std::size_t edge : {slice, 3 * slice}) {
            for (std::size_t at = edge - 11; at <= edge + 1; ++at) {
                std::string content = later;
                std::fill(content.begin(), content.begin() + static_cast<std::ptrdiff_t>(edge + 12),
                          '.');
                content.replace(at, 10, "NEEDLEtext");
                drive.Write("f.txt", content);
                LaterSliceFirst order(at / slice);
                EXPECT_EQ(ScanFileInSlices(drive.Path("f.txt"), "needle?ext", 2, plan, order.watch),
                          static_cast<std::int64_t>(at) + 1)
                    << "slices of " << plan.SliceSize << ", " << plan.Workers << " workers, at " << at;
                EXPECT_TRUE(order.Overtaken()) << "the later slice was not searched first, at " << at;
            }
        }
    }
}

// Mapped in windows smaller than a slice, some not a whole number of pages
// or shorter than the pattern, so that a match crosses window edges too; and
// read instead of mapped.
const SlicePlan WindowPlans[] = {
    {65536, 4096, 2, true, 4096},
    {65536, 4096, 3, true, 5000},
    {16384, 4096, 1, true, 7},
    {8192, 333, 4, false, 4096},
};

TEST(ScanFile, MappedInWindowsOrReadAgreesWithAPlainSearch) {
    std::mt19937 rng(29);
    Drive drive;
    for (int round = 0; round < 300; ++round) {
        std::string text = RandomText(rng, RandomSize(rng));
        std::string pattern = RandomPattern(rng, text);
        std::int64_t start = rng() % 3 == 0 ? 1
                                            : static_cast<std::int64_t>(rng() % (text.size() + 3)) - 1;
        const SlicePlan& plan = WindowPlans[round % std::size(WindowPlans)];
        for (int plants = static_cast<int>(rng() % 3); plants > 0; --plants) {
            std::size_t across = 1 + rng() % pattern.size();
            std::size_t edge = plan.MapWindow * (1 + rng() % 30);
            Plant(rng, text, pattern, edge > across ? edge - across : 0);
        }
        drive.Write("f.txt", text);
        ASSERT_EQ(ScanFileInSlices(drive.Path("f.txt"), pattern, start, plan),
                  PlainScan(text, pattern, start))
            << "round " << round << ", windows of " << plan.MapWindow << (plan.MapFile ? "" : ", read");
    }
}

// Whichever vectors this processor has, and the narrow ones every one has.
TEST(ByteScan, PairScansAgreeWithAPlainLoop) {
    std::mt19937 rng(31);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(rng() % 400, 'x');
        for (char& c : bytes) c = "aAbB`@\xe1\xc1"[rng() % 8];
        auto fold = [&rng] { return static_cast<char>(rng() % 2 ? 0x20 : 0); };
        PairByte a{rng() % 5, rng() % 2 ? 'a' : '\xe1', fold()};
        PairByte b{rng() % 5, rng() % 2 ? 'b' : '@', fold()};
        PairByte third{rng() % 5, rng() % 2 ? 'a' : 'b', fold()};
        if (rng() % 4 == 0) third = a;  // a pattern with two literal bytes
        std::size_t starts = bytes.size() < 5 ? 0 : bytes.size() - 4;
        std::size_t from = starts == 0 ? 0 : rng() % starts;
        PairHits plain{starts, 0};
        for (std::size_t at = from; at < starts && plain.hits == 0; at += 64) {
            for (std::size_t k = 0; k < 64 && at + k < starts; ++k) {
                auto passes = [&](PairByte p) {
                    return static_cast<char>(bytes[at + k + p.offset] | p.fold) == p.value;
                };
                if (passes(a) && passes(b) && passes(third))
                    plain = {at, plain.hits | std::uint64_t{1} << k};
            }
        }
        for (auto scan : {FindPairs, FindPairsNarrow}) {
            PairHits found = scan(bytes.data(), from, starts, a, b, third);
            ASSERT_EQ(found.hits, plain.hits) << "round " << round;
            if (plain.hits != 0) {
                ASSERT_EQ(found.first, plain.first) << "round " << round;
            }
        }
    }
}

TEST(ByteScan, CountsOfEitherWidthAgreeWithAPlainLoop) {
    std::mt19937 rng(37);
    for (int round = 0; round < 300; ++round) {
        // Past 255 rounds of 64 bytes too, where the counters are folded.
        std::string bytes(rng() % 40000, 'x');
        for (char& c : bytes)
            if (rng() % 3 == 0) c = rng() % 2 ? '\n' : '\x8a';
        std::size_t from = bytes.empty() ? 0 : rng() % 70;
        from = std::min(from, bytes.size());
        auto count = static_cast<std::size_t>(std::count(bytes.begin() + from, bytes.end(), '\n'));
        ASSERT_EQ(CountByte(bytes.data() + from, bytes.size() - from, '\n'), count) << round;
        ASSERT_EQ(CountByteNarrow(bytes.data() + from, bytes.size() - from, '\n'), count) << round;
    }
    std::string all(70000, '\n');
    EXPECT_EQ(CountByte(all.data(), all.size(), '\n'), all.size())
        << "every byte counted, no counter overflows";
    EXPECT_EQ(CountByteNarrow(all.data(), all.size(), '\n'), all.size());
}

TEST(ByteScan, CountAndFindAgreeWithPlainLoops) {
    std::mt19937 rng(11);
    for (int round = 0; round < 500; ++round) {
        std::string bytes(rng() % 9000, 'x');
        for (char& c : bytes)
            if (rng() % 7 == 0) c = rng() % 2 ? '\n' : 'Q';
        std::size_t from = bytes.empty() ? 0 : rng() % bytes.size();
        std::string_view part(bytes.data() + from, bytes.size() - from);
        std::size_t count = 0;
        for (char c : part) count += c == '\n';
        ASSERT_EQ(CountByte(part.data(), part.size(), '\n'), count) << round;
        std::size_t first = part.find_first_of("Qq");
        const char* found = FindEitherByte(part.data(), part.size(), 'q', 'Q');
        ASSERT_EQ(found == nullptr ? std::string::npos : static_cast<std::size_t>(found - part.data()),
                  first)
            << round;
    }
}

}  // namespace
