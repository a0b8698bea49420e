#pragma once
#include <cstddef>
#include <cstdint>

// Scans over raw bytes, many at a time, for the viewer's line counting and
// the search: a file of a gigabyte is passed in well under a second.

// How many bytes of [data, data + size) equal `byte`.
std::size_t CountByte(const char* data, std::size_t size, char byte);
// The same with 16-byte vectors only, as on a processor without wider ones.
std::size_t CountByteNarrow(const char* data, std::size_t size, char byte);
// The first byte equal to `a` or `b`, or nullptr.
const char* FindEitherByte(const char* data, std::size_t size, char a, char b);

// One byte of a pattern as the pair scan tests it: the byte `offset` bytes
// after a start passes when it equals `value` once `fold` is OR-ed into it.
// A fold of 0x20 with a lower-case value takes the letter in either case.
struct PairByte {
    std::size_t offset;
    char value;
    char fold;
};

// Starts at which both bytes of a pair pass, and a third byte too: bit k of
// `hits` stands for start `first` + k.
struct PairHits {
    std::size_t first;
    std::uint64_t hits;
};

// The first 64 starts from `from` on that hold one at which the bytes `a`,
// `b` and `third` all pass, of the starts below `starts`; no hits when none
// does. Every start below `starts` plus any offset lies inside the data.
// The third is only tested where the pair passes: on text where every
// letter is common a pair still passes every few hundred bytes, and a
// third byte then spares most of the full comparisons.
PairHits FindPairs(const char* data, std::size_t from, std::size_t starts, PairByte a, PairByte b,
                   PairByte third);
// The same with 16-byte vectors only, as on a processor without wider ones.
PairHits FindPairsNarrow(const char* data, std::size_t from, std::size_t starts, PairByte a, PairByte b,
                         PairByte third);
