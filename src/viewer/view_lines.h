#pragma once
#include <cstdint>
#include <limits>

#include "viewer/view_buffer.h"

// Finding and counting line feeds through the sliding window, forward and
// backward; nothing is indexed, every answer comes from a scan.

constexpr std::int64_t NoLimit = std::numeric_limits<std::int64_t>::max();

// The first line feed at or after `from`.
bool FindLineFeed(ViewBuffer& buffer, std::int64_t from, std::int64_t& at);
// The last line feed before `before`.
bool FindLineFeedBefore(ViewBuffer& buffer, std::int64_t before, std::int64_t& at);
// The line feeds in [from, limit) up to the end of the data; `lastAt` is
// where the last one is (-1 for none).
std::int64_t CountLineFeeds(ViewBuffer& buffer, std::int64_t from, std::int64_t limit,
                            std::int64_t& lastAt);
// Scanning back from the line start `from` to the start of the line holding
// `target`: returns the line feeds passed and that line's start.
std::int64_t CountLinesBackTo(ViewBuffer& buffer, std::int64_t from, std::int64_t target,
                              std::int64_t& lineStart);
