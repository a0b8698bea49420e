/*
 * Counts the line feeds of a stretch of a file, or finds the offset just past the nth one, with
 * several threads. Both entry points cut the stretch into slices, map the file if they can, and
 * let the workers of one SliceRun tally the slices. Counting adds the tallies up in file order;
 * finding walks them to the slice that holds the wanted line feed and scans that slice once more.
 * A slice that could not be read whole turns the answer into nothing rather than a wrong number.
 */
#include "viewer/line_feed_slices.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

#include "platform/mapped_file.h"
#include "viewer/byte_scan.h"

namespace {

// A count no file reaches, so a run given this stops early only when a slice cannot be read whole.
constexpr std::int64_t NoWanted = std::numeric_limits<std::int64_t>::max();

// In its default state it also stands for a slice that was never handed out: not whole, with
// nothing counted. `LastAt` is an offset in the file, or -1 when the slice has no line feed.
struct SliceTally {
    std::int64_t Count = 0;
    std::int64_t LastAt = -1;
    // Every byte of the slice was read.
    bool Whole = false;
};

std::size_t ChunkAt(std::int64_t at, std::int64_t end, std::size_t chunk) {
    return static_cast<std::size_t>(std::min(static_cast<std::int64_t>(chunk), end - at));
}

SliceTally CountSlice(const OpenFile& file, std::int64_t begin, std::int64_t end, char* buffer,
                      std::size_t chunk) {
    SliceTally tally;
    for (std::int64_t at = begin; at < end;) {
        std::size_t want = ChunkAt(at, end, chunk);
        std::size_t got = 0;
        // A short read means the file now ends before `end`; the tally goes back with `Whole`
        // still false, and its partial count must not be used.
        if (file.ReadAt(static_cast<std::uint64_t>(at), buffer, want, got) != 0 || got < want)
            return tally;
        if (std::size_t found = CountByte(buffer, got, '\n'); found > 0) {
            tally.Count += static_cast<std::int64_t>(found);
            // The search from the back runs only when something was counted, so it cannot return
            // null here. Later chunks overwrite the offset, which leaves the last one of the
            // slice.
            tally.LastAt = at + (static_cast<const char*>(::memrchr(buffer, '\n', got)) - buffer);
        }
        at += static_cast<std::int64_t>(got);
    }
    tally.Whole = true;
    return tally;
}

// A file shortened meanwhile leaves the slice not whole, as a short read does.
SliceTally CountMappedSlice(const MappedFile& map, std::int64_t begin, std::int64_t end,
                            std::size_t window) {
    SliceTally tally;
    for (std::int64_t at = begin; at < end;) {
        // The first window may be short: from 5 MB on, with windows of 2 MB, it ends at 6 MB and
        // the next ones are full.
        std::int64_t windowEnd = WindowEnd(at, end, window);
        const char* bytes = map.Data() + at;
        auto size = static_cast<std::size_t>(windowEnd - at);
        std::size_t found = 0;
        const void* last = nullptr;
        // Every access to the mapped bytes stays inside the callback, and its results count only
        // when ScanMapped returns true.
        bool read = ScanMapped(map, [&] {
            found = CountByte(bytes, size, '\n');
            if (found > 0) last = ::memrchr(bytes, '\n', size);
        });
        if (!read) return tally;
        map.Release(static_cast<std::uint64_t>(at), static_cast<std::uint64_t>(windowEnd));
        if (found > 0) {
            tally.Count += static_cast<std::int64_t>(found);
            tally.LastAt = at + (static_cast<const char*>(last) - bytes);
        }
        at = windowEnd;
    }
    tally.Whole = true;
    return tally;
}

// One counting run shared by its workers. Slices are handed out in file
// order; once the slices counted from the first on hold `wanted` line
// feeds, or one could not be read whole, no more are handed out.
class SliceRun {
public:
    // Without a mapping the file is read, `plan.ChunkSize` bytes at a time.
    SliceRun(const OpenFile& file, const MappedFile* map, const Slices& slices, const SlicePlan& plan,
             std::int64_t wanted)
        : file_(file), map_(map), slices_(slices), chunk_(plan.ChunkSize),
          window_(std::max<std::size_t>(plan.MapWindow, 1)), wanted_(wanted), tallies_(slices.Count()),
          done_(slices.Count(), false) {}

    void Work(char* buffer) {
        for (;;) {
            // Looked at only between slices: one already taken is finished and recorded, so the
            // slices counted always form an unbroken run from the first on.
            if (enough_.load(std::memory_order_relaxed)) return;
            // Gives each index to one worker only. Relaxed order is enough, as the tallies
            // themselves are passed on under the mutex.
            std::size_t i = next_.fetch_add(1, std::memory_order_relaxed);
            if (i >= tallies_.size()) return;
            if (map_ != nullptr)
                Record(i, CountMappedSlice(*map_, slices_.Begin(i), slices_.End(i), window_));
            else Record(i, CountSlice(file_, slices_.Begin(i), slices_.End(i), buffer, chunk_));
        }
    }

    // Valid once every worker is done: the slices in file order, of which
    // the leading ones were counted.
    const std::vector<SliceTally>& Tallies() const { return tallies_; }

private:
    void Record(std::size_t i, const SliceTally& tally) {
        std::lock_guard lock(mutex_);
        tallies_[i] = tally;
        done_[i] = true;
        if (!tally.Whole) enough_ = true;
        // Slices finish in any order, but only the unbroken run from the start is summed. With 0
        // and 2 done, `prefix_` waits at 1; once 1 is recorded it moves to 3 and adds both counts.
        for (; prefix_ < done_.size() && done_[prefix_]; ++prefix_)
            prefixCount_ += tallies_[prefix_].Count;
        if (prefixCount_ >= wanted_) enough_ = true;
    }

    // The file, the mapping and the slices are borrowed and must outlive the run.
    const OpenFile& file_;
    const MappedFile* map_;
    const Slices& slices_;
    std::size_t chunk_;
    std::size_t window_;
    std::int64_t wanted_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> enough_{false};
    // Guards the four members below while workers run. The size of `tallies_` is fixed at
    // construction, so Work reads it without the lock.
    std::mutex mutex_;
    std::vector<SliceTally> tallies_;
    // Packs its flags into shared words, so even writes to different slices need the lock.
    std::vector<bool> done_;
    std::size_t prefix_ = 0;
    std::int64_t prefixCount_ = 0;
};

std::vector<SliceTally> CountSlices(const OpenFile& file, const MappedFile* map, const Slices& slices,
                                    const SlicePlan& plan, std::int64_t wanted) {
    SliceRun run(file, map, slices, plan, wanted);
    // Workers on a mapping never touch their buffer, so none is allocated for them.
    std::size_t buffer = map != nullptr ? 0 : plan.ChunkSize;
    RunWorkers(WorkersFor(plan, slices.Count()), buffer, [&run](char* into) { run.Work(into); });
    return run.Tallies();
}

// The file mapped up to `to`, or nothing when it is to be read or cannot be
// mapped.
bool MapUpTo(MappedFile& map, const OpenFile& file, std::int64_t to, const SlicePlan& plan) {
    // Mapped from the start of the file, not from the stretch's start, so that file offsets index
    // the mapping directly.
    return plan.MapFile && to > 0 && map.Map(file, static_cast<std::uint64_t>(to)) == 0;
}

// Just past the `n`th line feed of the `size` bytes from `bytes` on, which
// hold at least `n`.
const char* PastLineFeed(const char* bytes, std::size_t size, std::int64_t n) {
    const char* p = bytes;
    // Each search begins just past the line feed before it. In "a\nb\nc" with `n` 2 the result is
    // 4 bytes on; with `n` 0 it is `bytes` itself. Asking for more than there are would step on
    // from a null pointer.
    for (; n > 0; --n) p = static_cast<const char*>(std::memchr(p, '\n', size - (p - bytes))) + 1;
    return p;
}

// The offset just past the `n`th line feed from `at` on, which lies before
// `end`; nothing on a read error.
std::optional<std::int64_t> FindInSlice(const OpenFile& file, std::int64_t at, std::int64_t end,
                                        std::int64_t n, std::size_t chunk) {
    PageBuffers buffers(1, chunk);
    char* buffer = buffers[0];
    while (at < end) {
        std::size_t want = ChunkAt(at, end, chunk);
        std::size_t got = 0;
        if (file.ReadAt(static_cast<std::uint64_t>(at), buffer, want, got) != 0 || got < want)
            return std::nullopt;
        auto found = static_cast<std::int64_t>(CountByte(buffer, got, '\n'));
        // The wanted one lies further on: with `n` 10 and 7 in this chunk, the third of the rest
        // is sought.
        if (found < n) {
            n -= found;
            at += static_cast<std::int64_t>(got);
            continue;
        }
        return at + (PastLineFeed(buffer, got, n) - buffer);
    }
    // Reached when the slice now holds fewer line feeds than were counted, as after a change to
    // the file between the two passes.
    return std::nullopt;
}

// The same through the mapping, window by window.
std::optional<std::int64_t> FindInMappedSlice(const MappedFile& map, std::int64_t at, std::int64_t end,
                                              std::int64_t n, std::size_t window) {
    while (at < end) {
        std::int64_t windowEnd = WindowEnd(at, end, window);
        const char* bytes = map.Data() + at;
        auto size = static_cast<std::size_t>(windowEnd - at);
        std::int64_t found = 0;
        const char* past = nullptr;
        bool read = ScanMapped(map, [&] {
            found = static_cast<std::int64_t>(CountByte(bytes, size, '\n'));
            // Reads the mapped bytes again, so it belongs inside the guarded scan too.
            if (found >= n) past = PastLineFeed(bytes, size, n);
        });
        map.Release(static_cast<std::uint64_t>(at), static_cast<std::uint64_t>(windowEnd));
        if (!read) return std::nullopt;
        // The window is already released, but `past` is only subtracted here, not read through.
        if (past != nullptr) return at + (past - bytes);
        n -= found;
        at = windowEnd;
    }
    return std::nullopt;
}

}  // namespace

std::optional<LineFeedTally> CountLineFeedsInSlices(const OpenFile& file, std::int64_t from,
                                                    std::int64_t to) {
    // Nothing also stands for a stretch too short to slice, so a caller cannot take it for a read
    // error.
    if (!WorthSlicing(to - from)) return std::nullopt;
    return CountLineFeedsInSlices(file, from, to, DefaultPlan());
}

std::optional<LineFeedTally> CountLineFeedsInSlices(const OpenFile& file, std::int64_t from,
                                                    std::int64_t to, const SlicePlan& plan) {
    Slices slices(from, to, plan.SliceSize);
    MappedFile map;
    bool mapped = MapUpTo(map, file, to, plan);
    LineFeedTally total;
    for (const SliceTally& slice : CountSlices(file, mapped ? &map : nullptr, slices, plan, NoWanted)) {
        // After a failed slice the later ones may never have been handed out, so no partial total
        // is given.
        if (!slice.Whole) return std::nullopt;
        total.Count += slice.Count;
        // The tallies come in file order, so the last slice that has a line feed wins; slices
        // without one leave the earlier offset standing.
        if (slice.LastAt >= 0) total.LastAt = slice.LastAt;
    }
    return total;
}

std::optional<std::int64_t> FindLineFeedInSlices(const OpenFile& file, std::int64_t from,
                                                 std::int64_t to, std::int64_t n) {
    if (!WorthSlicing(to - from)) return std::nullopt;
    return FindLineFeedInSlices(file, from, to, n, DefaultPlan());
}

std::optional<std::int64_t> FindLineFeedInSlices(const OpenFile& file, std::int64_t from,
                                                 std::int64_t to, std::int64_t n,
                                                 const SlicePlan& plan) {
    Slices slices(from, to, plan.SliceSize);
    MappedFile map;
    bool mapped = MapUpTo(map, file, to, plan);
    std::vector<SliceTally> tallies = CountSlices(file, mapped ? &map : nullptr, slices, plan, n);
    for (std::size_t i = 0; i < tallies.size(); ++i) {
        if (!tallies[i].Whole) return std::nullopt;
        // `n` is by now counted from this slice's start. With counts of 40, 70 and 20 and `n` 100,
        // slice 0 leaves 60, and the 60th line feed of slice 1 is sought.
        if (tallies[i].Count >= n && mapped)
            return FindInMappedSlice(map, slices.Begin(i), slices.End(i), n,
                                     std::max<std::size_t>(plan.MapWindow, 1));
        if (tallies[i].Count >= n)
            return FindInSlice(file, slices.Begin(i), slices.End(i), n, plan.ChunkSize);
        n -= tallies[i].Count;
    }
    // The stretch was read whole and holds fewer than `n` line feeds.
    return to;
}
