#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Bytes looked at in one step of the scan for line ends and tabs, one bit each.
constexpr size_t ScanWidth = 64;

// Readable bytes a buffer keeps behind its text, so that a scan step or a
// wide copy may run past the end without a branch.
constexpr size_t ScanSlack = 64;

// Bit i is set when bytes[i] is a line feed or a tab; all ScanWidth bytes must
// be readable.
inline uint64_t LineFeedsAndTabs(const char* bytes) {
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i tab = _mm_set1_epi8('\t');
    const auto part = [&](unsigned index) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * index));
        const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(chunk, lineFeed), _mm_cmpeq_epi8(chunk, tab));
        return uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(hits))} << (16 * index);
    };
    return part(0) | part(1) | part(2) | part(3);
#else
    uint64_t found = 0;
    for (unsigned i = 0; i < ScanWidth; ++i)
        found |= static_cast<uint64_t>((bytes[i] == '\n') | (bytes[i] == '\t')) << i;
    return found;
#endif
}

// Source bytes whose line ends and tabs are listed at once, so that the loop
// over them runs long and its end is seldom mispredicted.
constexpr size_t ScanChunk = 4096;

// Room for the positions of one chunk: one per byte, and four written ahead.
using ChunkPositions = uint32_t[ScanChunk + 4];

// The positions of the line feeds and tabs in data[0, length), length at most
// ScanChunk, in order; returns their number. The bits of a scan step become
// positions four at a time without a branch on how many there are, as a step
// holds more than four only where lines are very short.
inline size_t FindLineFeedsAndTabs(const char* data, size_t length, ChunkPositions& positions) {
    uint32_t* next = positions;
    for (size_t step = 0; step < length; step += ScanWidth) {
        uint64_t found = LineFeedsAndTabs(data + step);
        if (length - step < ScanWidth) found &= (uint64_t{1} << (length - step)) - 1;
        size_t count = 0;
        for (size_t i = 0; i < 4; ++i) {
            next[i] = static_cast<uint32_t>(step) + static_cast<uint32_t>(std::countr_zero(found));
            count += found != 0;
            found &= found - 1;
        }
        if (found != 0) [[unlikely]] {
            for (; found != 0; ++count) {
                next[count] = static_cast<uint32_t>(step) +
                              static_cast<uint32_t>(std::countr_zero(found));
                found &= found - 1;
            }
        }
        next += count;
    }
    return static_cast<size_t>(next - positions);
}

// Bytes that start on a page boundary. The kernel copies between the page
// cache and a buffer several times more slowly when the buffer sits a few
// bytes off a page.
class PageAlignedBuffer {
public:
    static constexpr size_t PageSize = 4096;

    explicit PageAlignedBuffer(size_t size) : bytes_(size + PageSize) {
        const auto address = reinterpret_cast<uintptr_t>(bytes_.data());
        start_ = bytes_.data() + (PageSize - address % PageSize) % PageSize;
    }
    char* Data() { return start_; }

private:
    std::vector<char> bytes_;
    char* start_;
};

// Copies at least 32 bytes, in steps of 32, so up to 31 bytes past `size` are
// read from `from` and overwritten at `to`; both buffers keep that much slack.
inline char* CopyWide(char* to, const char* from, size_t size) {
    size_t done = 0;
    do {
        std::memcpy(to + done, from + done, 32);
        done += 32;
    } while (done < size);
    return to + size;
}

// CopyWide for text of any length that is mostly short, such as lines: the
// first step of 64 bytes takes most of them without a branch, and up to 63
// bytes past `size` are read and overwritten.
inline char* CopyMostlyShort(char* to, const char* from, size_t size) {
    std::memcpy(to, from, 64);
    for (size_t done = 64; done < size; done += 32) std::memcpy(to + done, from + done, 32);
    return to + size;
}
