#include <gtest/gtest.h>

#include <random>
#include <string>
#include <sys/stat.h>

#include "../support/drive.h"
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

std::size_t NaiveFind(const std::string& bytes, const std::string& pattern) {
    auto same = [](char p, char b) {
        if (p == '?') return true;
        bool letter = (p >= 'a' && p <= 'z') || (p >= 'A' && p <= 'Z');
        return letter ? (p | 0x20) == (b | 0x20) : p == b;
    };
    for (std::size_t at = 0; at + pattern.size() <= bytes.size(); ++at) {
        bool all = true;
        for (std::size_t i = 0; i < pattern.size() && all; ++i) all = same(pattern[i], bytes[at + i]);
        if (all) return at;
    }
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
        ASSERT_EQ(found == nullptr ? std::string::npos : static_cast<std::size_t>(found - part.data()), first)
            << round;
    }
}

}  // namespace
