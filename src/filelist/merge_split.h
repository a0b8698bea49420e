#pragma once
#include <cstddef>
#include <vector>

// Where a merge of sorted runs is cut so that threads can each write their
// own stretch of the result: for every run, how many of its first elements
// are among the `rank` first of all the runs together. `before(r, i, s, j)`
// tells whether element i of run r sorts before element j of run s; it must
// be a strict order in which no two elements are equal, so the cut is the
// same whichever run an element is in, and the counts add up to `rank`.
template <class Before>
std::vector<std::size_t> MergeCut(const std::vector<std::size_t>& lengths, std::size_t rank,
                                  const Before& before) {
    // How many elements of run s sort before element j of run r.
    auto countBefore = [&](std::size_t s, std::size_t r, std::size_t j) {
        std::size_t low = 0, high = lengths[s];
        while (low < high) {
            std::size_t mid = low + (high - low) / 2;
            if (before(s, mid, r, j)) low = mid + 1;
            else high = mid;
        }
        return low;
    };
    // The place of element j of run r among all elements.
    auto placeOf = [&](std::size_t r, std::size_t j) {
        std::size_t place = j;
        for (std::size_t s = 0; s < lengths.size(); ++s)
            if (s != r) place += countBefore(s, r, j);
        return place;
    };
    std::vector<std::size_t> cut(lengths.size());
    for (std::size_t r = 0; r < lengths.size(); ++r) {
        // The first element of run r whose place is `rank` or later.
        std::size_t low = 0, high = lengths[r];
        while (low < high) {
            std::size_t mid = low + (high - low) / 2;
            if (placeOf(r, mid) < rank) low = mid + 1;
            else high = mid;
        }
        cut[r] = low;
    }
    return cut;
}
