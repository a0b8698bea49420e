/*
 * Counts a byte, finds the first of two bytes, and finds the starts at which three chosen bytes of
 * a pattern pass, all over raw memory. With SSE2 the loops take whole vector blocks and hand what
 * is left to the one-by-one helpers at the top; counting and the pair scan also ask the processor
 * at run time whether the AVX2 loops may run. Without SSE2 the same functions rest on the helpers
 * alone. Nothing is kept from one call to the next.
 */
#include "viewer/byte_scan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#include <immintrin.h>
#endif

namespace {

std::size_t CountTail(const char* data, std::size_t size, char byte) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < size; ++i) count += data[i] == byte;
    return count;
}

const char* FindTail(const char* data, std::size_t size, char a, char b) {
    for (std::size_t i = 0; i < size; ++i)
        if (data[i] == a || data[i] == b) return data + i;
    return nullptr;
}

bool Passes(const char* at, PairByte probe) {
    // With a fold of 0x20 and the value 't', 'T' (0x54) becomes 0x74 and passes, as does 't'. A
    // value that lacks a bit of its fold passes for no byte.
    return static_cast<char>(*at | probe.fold) == probe.value;
}

// The hits of the `count` starts (at most 64) from `first` on, one by one.
PairHits PairTail(const char* data, std::size_t first, std::size_t count, PairByte a, PairByte b,
                  PairByte third) {
    std::uint64_t hits = 0;
    // A count above 64 would shift past the width of `hits`, which the language leaves undefined.
    for (std::size_t k = 0; k < count; ++k) {
        const char* start = data + first + k;
        if (Passes(start + a.offset, a) && Passes(start + b.offset, b) &&
            Passes(start + third.offset, third))
            hits |= std::uint64_t{1} << k;
    }
    // `first` comes back even when nothing passed, so a miss is told by `hits` being 0, not by
    // `first`.
    return {first, hits};
}

}  // namespace

#ifdef __SSE2__

namespace {

// One byte of the pair, tested for 16 starts at a time.
struct PairLane {
    __m128i value;
    __m128i fold;
    // Already moved by the probe's offset, so each lane is indexed by the start and the lanes'
    // results line up byte for byte.
    const char* base;

    PairLane(const char* data, PairByte probe)
        : value(_mm_set1_epi8(probe.value)), fold(_mm_set1_epi8(probe.fold)), base(data + probe.offset) {
    }
    // An all-ones byte for each of the 16 starts from `at` whose byte passes.
    __m128i Passing(std::size_t at) const {
        __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + at));
        return _mm_cmpeq_epi8(_mm_or_si128(chunk, fold), value);
    }
};

std::uint64_t Mask(__m128i hits) { return static_cast<std::uint32_t>(_mm_movemask_epi8(hits)); }

}  // namespace

std::size_t CountByteNarrow(const char* data, std::size_t size, char byte) {
    const __m128i needle = _mm_set1_epi8(byte);
    const __m128i zero = _mm_setzero_si128();
    std::size_t count = 0;
    std::size_t i = 0;
    // Byte-wide counters overflow after 255 rounds; fold them into the total before.
    while (size - i >= 16) {
        __m128i counters = zero;
        std::size_t rounds = (size - i) / 16;
        // A counter that has met 255 matches would wrap to 0 on the next one.
        if (rounds > 255) rounds = 255;
        for (std::size_t r = 0; r < rounds; ++r, i += 16) {
            __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            // An equal byte compares to 0xFF, which is -1, so subtracting it adds one to that
            // byte's counter.
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(chunk, needle));
        }
        // Sums the eight counters of each half into a 64-bit lane: at most 8 * 255 = 2040, so 16
        // bits, read as word 4 for the upper half, hold the whole sum.
        __m128i sums = _mm_sad_epu8(counters, zero);
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
    // Fewer than 16 bytes are left: of 5000, 255 rounds and then 57 more take 4992, and the tail
    // gets 8.
    return count + CountTail(data + i, size - i, byte);
}

const char* FindEitherByte(const char* data, std::size_t size, char a, char b) {
    if (a == b) return static_cast<const char*>(std::memchr(data, a, size));
    const __m128i first = _mm_set1_epi8(a);
    const __m128i second = _mm_set1_epi8(b);
    std::size_t i = 0;
    for (; size - i >= 16; i += 16) {
        __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(chunk, first), _mm_cmpeq_epi8(chunk, second));
        int mask = _mm_movemask_epi8(hits);
        // Bit k stands for byte k, so the lowest set bit is the earliest hit: a mask of 0b101000
        // gives 3. The builtin is undefined for 0, hence the test.
        if (mask != 0) return data + i + __builtin_ctz(static_cast<unsigned>(mask));
    }
    return FindTail(data + i, size - i, a, b);
}

namespace {

// Lets the marked functions use AVX2 while the rest of the file keeps to the build's own
// instruction set. They may run only after HasWideVectors has said yes; on a processor without
// AVX2 they would hit an illegal instruction.
#define TROV_WIDE __attribute__((target("avx2")))

// One byte of the pair, tested for 32 starts at a time.
struct WideLane {
    __m256i value;
    __m256i fold;
    const char* base;
};

TROV_WIDE WideLane MakeWideLane(const char* data, PairByte probe) {
    return {_mm256_set1_epi8(probe.value), _mm256_set1_epi8(probe.fold), data + probe.offset};
}

TROV_WIDE __m256i Passing(const WideLane& lane, std::size_t at) {
    __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lane.base + at));
    return _mm256_cmpeq_epi8(_mm256_or_si256(chunk, lane.fold), lane.value);
}

// The same 64 starts a round in two vectors of 32, on processors that have
// them: half the instructions of the narrow loop, which tells in a search
// that reads the page cache in place.
TROV_WIDE PairHits FindPairsWide(const char* data, std::size_t from, std::size_t starts, PairByte a,
                                 PairByte b, PairByte c) {
    const WideLane first = MakeWideLane(data, a);
    const WideLane second = MakeWideLane(data, b);
    const WideLane third = MakeWideLane(data, c);
    std::size_t i = from;
    // The sizes are unsigned: without the first test a `from` beyond `starts` would wrap the
    // difference into a huge count.
    for (; i < starts && starts - i >= 64; i += 64) {
        __m256i h0 = _mm256_and_si256(Passing(first, i), Passing(second, i));
        __m256i h1 = _mm256_and_si256(Passing(first, i + 32), Passing(second, i + 32));
        __m256i any = _mm256_or_si256(h0, h1);
        if (_mm256_testz_si256(any, any)) continue;
        // The third byte can only clear hits, so it is loaded just for the rounds in which some
        // pair passed.
        h0 = _mm256_and_si256(h0, Passing(third, i));
        h1 = _mm256_and_si256(h1, Passing(third, i + 32));
        any = _mm256_or_si256(h0, h1);
        if (_mm256_testz_si256(any, any)) continue;
        // The mask comes as a signed int; without the cast a hit at byte 31 would spread ones over
        // the upper half when widened.
        auto low = static_cast<std::uint32_t>(_mm256_movemask_epi8(h0));
        auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(h1));
        // A hit at byte 5 of the second vector becomes bit 37, for start `i` + 37.
        return {i, low | std::uint64_t{high} << 32};
    }
    if (i >= starts) return {starts, 0};
    return PairTail(data, i, starts - i, a, b, c);
}

// Two vectors of 32 a round, each with byte-wide counters, folded into the
// total before they overflow.
TROV_WIDE std::size_t CountByteWide(const char* data, std::size_t size, char byte) {
    const __m256i needle = _mm256_set1_epi8(byte);
    const __m256i zero = _mm256_setzero_si256();
    std::size_t count = 0;
    std::size_t i = 0;
    while (size - i >= 64) {
        __m256i low = zero;
        __m256i high = zero;
        std::size_t rounds = std::min<std::size_t>((size - i) / 64, 255);
        for (std::size_t r = 0; r < rounds; ++r, i += 64) {
            __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
            __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + 32));
            low = _mm256_sub_epi8(low, _mm256_cmpeq_epi8(x, needle));
            high = _mm256_sub_epi8(high, _mm256_cmpeq_epi8(y, needle));
        }
        __m256i sums = _mm256_add_epi64(_mm256_sad_epu8(low, zero), _mm256_sad_epu8(high, zero));
        count += static_cast<std::size_t>(_mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
                                          _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3));
    }
    return count + CountByteNarrow(data + i, size - i, byte);
}

#undef TROV_WIDE

bool HasWideVectors() { return __builtin_cpu_supports("avx2"); }

}  // namespace

std::size_t CountByte(const char* data, std::size_t size, char byte) {
    if (HasWideVectors()) return CountByteWide(data, size, byte);
    return CountByteNarrow(data, size, byte);
}

PairHits FindPairs(const char* data, std::size_t from, std::size_t starts, PairByte a, PairByte b,
                   PairByte third) {
    // Both loops group the starts by 64 from `from` on, so the result is the same whichever runs.
    if (HasWideVectors()) return FindPairsWide(data, from, starts, a, b, third);
    return FindPairsNarrow(data, from, starts, a, b, third);
}

PairHits FindPairsNarrow(const char* data, std::size_t from, std::size_t starts, PairByte a, PairByte b,
                         PairByte c) {
    const PairLane first(data, a);
    const PairLane second(data, b);
    const PairLane third(data, c);
    std::size_t i = from;
    // Four vectors a round and one branch for all of them, so the loop's own
    // cost is spread over 64 starts.
    for (; i < starts && starts - i >= 64; i += 64) {
        __m128i h0 = _mm_and_si128(first.Passing(i), second.Passing(i));
        __m128i h1 = _mm_and_si128(first.Passing(i + 16), second.Passing(i + 16));
        __m128i h2 = _mm_and_si128(first.Passing(i + 32), second.Passing(i + 32));
        __m128i h3 = _mm_and_si128(first.Passing(i + 48), second.Passing(i + 48));
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(h0, h1), _mm_or_si128(h2, h3))) == 0) continue;
        h0 = _mm_and_si128(h0, third.Passing(i));
        h1 = _mm_and_si128(h1, third.Passing(i + 16));
        h2 = _mm_and_si128(h2, third.Passing(i + 32));
        h3 = _mm_and_si128(h3, third.Passing(i + 48));
        // Each mask fills 16 bits of its own: byte 3 of `h2` becomes bit 35, for start `i` + 35.
        std::uint64_t hits = Mask(h0) | Mask(h1) << 16 | Mask(h2) << 32 | Mask(h3) << 48;
        if (hits != 0) return {i, hits};
    }
    if (i >= starts) return {starts, 0};
    return PairTail(data, i, starts - i, a, b, c);
}

#else

std::size_t CountByte(const char* data, std::size_t size, char byte) {
    return CountByteNarrow(data, size, byte);
}

std::size_t CountByteNarrow(const char* data, std::size_t size, char byte) {
    return CountTail(data, size, byte);
}

const char* FindEitherByte(const char* data, std::size_t size, char a, char b) {
    if (a == b) return static_cast<const char*>(std::memchr(data, a, size));
    return FindTail(data, size, a, b);
}

PairHits FindPairs(const char* data, std::size_t from, std::size_t starts, PairByte a, PairByte b,
                   PairByte third) {
    return FindPairsNarrow(data, from, starts, a, b, third);
}

PairHits FindPairsNarrow(const char* data, std::size_t from, std::size_t starts, PairByte a, PairByte b,
                         PairByte third) {
    for (std::size_t i = from; i < starts; i += 64) {
        // Groups of 64 as in the vector loops, the last one cut at `starts`: 150 starts from 0 go
        // as 64, 64 and 22.
        PairHits found = PairTail(data, i, std::min<std::size_t>(starts - i, 64), a, b, third);
        if (found.hits != 0) return found;
    }
    return {starts, 0};
}

#endif
