#include "viewer/byte_scan.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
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

}  // namespace

#ifdef __SSE2__

std::size_t CountByte(const char* data, std::size_t size, char byte) {
    const __m128i needle = _mm_set1_epi8(byte);
    const __m128i zero = _mm_setzero_si128();
    std::size_t count = 0;
    std::size_t i = 0;
    // Byte-wide counters overflow after 255 rounds; fold them into the total before.
    while (size - i >= 16) {
        __m128i counters = zero;
        std::size_t rounds = (size - i) / 16;
        if (rounds > 255) rounds = 255;
        for (std::size_t r = 0; r < rounds; ++r, i += 16) {
            __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(chunk, needle));
        }
        __m128i sums = _mm_sad_epu8(counters, zero);
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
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
        if (mask != 0) return data + i + __builtin_ctz(static_cast<unsigned>(mask));
    }
    return FindTail(data + i, size - i, a, b);
}

#else

std::size_t CountByte(const char* data, std::size_t size, char byte) {
    return CountTail(data, size, byte);
}

const char* FindEitherByte(const char* data, std::size_t size, char a, char b) {
    if (a == b) return static_cast<const char*>(std::memchr(data, a, size));
    return FindTail(data, size, a, b);
}

#endif
