#pragma once
#include <cstdint>

#include "screen/console.h"

// Files at least this large show how far their copy has got.
constexpr std::uint64_t ProgressThreshold = std::uint64_t{8} << 20;

// Shows the share of a large file copied so far in the last five cells of the
// StatusLine, so the message in front of it stays as it is.
class CopyProgress {
public:
    explicit CopyProgress(Console& con) : con_(con) {}
    void operator()(std::uint64_t done, std::uint64_t total);

private:
    Console& con_;
    int shown_ = -1;
};
