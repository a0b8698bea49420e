/*
 * Splits a range of items among threads and returns once all runs are done, as the helpers join
 * when their vector goes.
 */
#include "companions/pkunzip/in_parallel.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace pkunzip {

void InParallel(std::size_t count, unsigned threads,
                const std::function<void(std::size_t, std::size_t)>& work) {
    // Rounded up: 10 items on 4 threads give runs of 3, 3, 3 and 1.
    std::size_t run = (count + threads - 1) / std::max(1u, threads);
    std::vector<std::jthread> helpers;
    std::size_t begin = run;
    for (; begin < count; begin += run) {
        try {
            helpers.emplace_back(work, begin, std::min(count, begin + run));
        } catch (const std::system_error&) {
            break;
        }
    }
    work(0, std::min(count, run));
    if (begin < count) work(begin, count);
}

}  // namespace pkunzip
