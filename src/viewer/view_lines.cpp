/*
 * Scans for line feeds through the buffer's window piece by piece, with no regard for where a
 * piece cuts a line. Offsets are counted from the start of the file, and an empty piece ends a
 * scan in either direction. The two finders set their result only on success, while the two
 * counters first ask for a tally made in slices and go through the window for what it did not
 * cover.
 */
#include "viewer/view_lines.h"

#include <algorithm>
#include <cstring>

#include "viewer/byte_scan.h"
#include "viewer/line_feed_slices.h"

bool FindLineFeed(ViewBuffer& buffer, std::int64_t from, std::int64_t& at) {
    for (;;) {
        std::string_view part = buffer.From(from);
        if (part.empty()) return false;
        const void* hit = std::memchr(part.data(), '\n', part.size());
        if (hit != nullptr) {
            at = from + (static_cast<const char*>(hit) - part.data());
            return true;
        }
        from += static_cast<std::int64_t>(part.size());
    }
}

bool FindLineFeedBefore(ViewBuffer& buffer, std::int64_t before, std::int64_t& at) {
    while (before > 0) {
        std::string_view part = buffer.Before(before);
        if (part.empty()) return false;
        const void* hit = ::memrchr(part.data(), '\n', part.size());
        // The piece ends right at `before`: with `before` 100 and a piece of 40 bytes it starts at
        // 60, so a hit at index 5 is offset 65.
        std::int64_t partStart = before - static_cast<std::int64_t>(part.size());
        if (hit != nullptr) {
            at = partStart + (static_cast<const char*>(hit) - part.data());
            return true;
        }
        before = partStart;
    }
    return false;
}

std::int64_t CountLineFeeds(ViewBuffer& buffer, std::int64_t from, std::int64_t limit,
                            std::int64_t& lastAt) {
    std::int64_t count = 0;
    lastAt = -1;
    // A long stretch is counted in slices side by side; whatever lies past
    // the file's size as it was then is counted through the window.
    std::int64_t sized = std::min(limit, static_cast<std::int64_t>(buffer.File().Size()));
    if (auto tally = CountLineFeedsInSlices(buffer.File(), from, sized)) {
        count = tally->Count;
        lastAt = tally->LastAt;
        // The loop below goes on from here, and has nothing to do when `limit` lies within the
        // file's size. Without a tally `from` is unmoved and the loop counts the whole range.
        from = sized;
    }
    while (from < limit) {
        std::string_view part = buffer.From(from);
        if (part.empty()) break;
        // A piece can reach past `limit`; both the count and the search for the last feed must
        // stop there.
        auto size = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(part.size()), limit - from));
        std::size_t found = CountByte(part.data(), size, '\n');
        if (found > 0) {
            const void* last = ::memrchr(part.data(), '\n', size);
            lastAt = from + (static_cast<const char*>(last) - part.data());
            count += static_cast<std::int64_t>(found);
        }
        from += static_cast<std::int64_t>(size);
    }
    return count;
}

std::int64_t CountLinesBackTo(ViewBuffer& buffer, std::int64_t from, std::int64_t target,
                              std::int64_t& lineStart) {
    std::int64_t count = 0;
    if (auto tally = CountLineFeedsInSlices(buffer.File(), target, from)) {
        count = tally->Count;
        from = target;
    }
    while (from > target) {
        std::string_view part = buffer.Before(from);
        if (part.empty()) break;
        std::int64_t partStart = from - static_cast<std::int64_t>(part.size());
        // Only the piece that reaches below `target` is cut: with `target` 100 and a piece from
        // 80, 20 bytes are skipped and `from` ends at exactly 100.
        std::int64_t skip = std::max<std::int64_t>(target - partStart, 0);
        count += static_cast<std::int64_t>(
            CountByte(part.data() + skip, part.size() - static_cast<std::size_t>(skip), '\n'));
        from = partStart + skip;
    }
    std::int64_t at = 0;
    // A feed at 9 with `from` at 10 gives line start 10, so a target that is itself a line start
    // is its own answer.
    lineStart = FindLineFeedBefore(buffer, from, at) ? at + 1 : 0;
    return count;
}
