#pragma once
#include <cstddef>
#include <functional>

namespace pkunzip {

// Runs `work` on `count` items in runs of about equal length, one for each
// of `threads` threads: work(begin, end). The calling thread takes the first
// run, and any run no thread could be started for.
void InParallel(std::size_t count, unsigned threads,
                const std::function<void(std::size_t, std::size_t)>& work);

}  // namespace pkunzip
