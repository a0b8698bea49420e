#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/open_file.h"
#include "viewer/file_slices.h"

// Line feeds of a long stretch of a file, counted in slices that workers
// read side by side, each at its own offset into its own small buffer. The
// answers are those of a count from front to back; the display logic that
// uses them stays on the viewer's one thread.

struct LineFeedTally {
    std::int64_t Count = 0;
    // The offset of the last one; -1 for none.
    std::int64_t LastAt = -1;
};

// The line feeds in [from, to). Nothing when the stretch is too short for
// slices to pay, or a read failed or came back short: the caller then counts
// the plain way, which deals with a short file as it always has.
std::optional<LineFeedTally> CountLineFeedsInSlices(const OpenFile& file, std::int64_t from,
                                                    std::int64_t to);
std::optional<LineFeedTally> CountLineFeedsInSlices(const OpenFile& file, std::int64_t from,
                                                    std::int64_t to, const SlicePlan& plan);

// The offset just past the `n`th line feed in [from, to), `n` at least 1, or
// `to` when there are fewer. Nothing in the same cases as the count.
std::optional<std::int64_t> FindLineFeedInSlices(const OpenFile& file, std::int64_t from,
                                                 std::int64_t to, std::int64_t n);
std::optional<std::int64_t> FindLineFeedInSlices(const OpenFile& file, std::int64_t from,
                                                 std::int64_t to, std::int64_t n, const SlicePlan& plan);
