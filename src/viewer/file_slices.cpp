/*
 * Cuts a stretch of a file into slices on a fixed grid and runs one job on several threads, each
 * with a buffer of its own. A caller makes a plan and its slices, asks WorkersFor how many threads
 * they are worth, and hands that number to RunWorkers.
 */
#include "viewer/file_slices.h"

#include <algorithm>
#include <new>

#include "platform/processors.h"
#include "platform/side_by_side.h"

namespace {

// More workers than this gain nothing: the copies out of the page cache
// then wait on the memory, not on the processors.
constexpr unsigned MaxWorkers = 8;
constexpr std::int64_t MaxSlices = 1024;

}  // namespace

bool WorthSlicing(std::int64_t bytes) { return bytes >= 2 * SlicePlan{}.SliceSize; }

SlicePlan DefaultPlan() {
    SlicePlan plan;
    plan.Workers = std::min(UsableProcessors(), MaxWorkers);
    return plan;
}

PageBuffers::PageBuffers(unsigned count, std::size_t size)
    : stride_((size + Page - 1) / Page * Page),
      bytes_(static_cast<char*>(::operator new (count* stride_, std::align_val_t{Page}))) {}

PageBuffers::~PageBuffers() { ::operator delete (bytes_, std::align_val_t{Page}); }

Slices::Slices(std::int64_t from, std::int64_t to, std::int64_t baseSize) : from_(from), to_(to) {
    std::int64_t bytes = std::max<std::int64_t>(to - from, 1);
    // Rounded up to a whole multiple of `baseSize`: 40 GB at 16 MB would make 2560 slices, so the
    // size becomes 48 MB. The minimum of one byte above keeps an empty stretch from giving a size
    // of 0.
    size_ = baseSize * ((bytes + baseSize * MaxSlices - 1) / (baseSize * MaxSlices));
    first_ = from / size_;
}

std::int64_t Slices::Begin(std::size_t i) const {
    return std::max(from_, (first_ + static_cast<std::int64_t>(i)) * size_);
}

std::int64_t Slices::End(std::size_t i) const {
    return std::min(to_, (first_ + static_cast<std::int64_t>(i) + 1) * size_);
}

void RunWorkers(unsigned workers, std::size_t bufferSize,
                const std::function<void(char* buffer)>& work) {
    workers = std::max(workers, 1u);
    PageBuffers buffers(workers, bufferSize);
    SideBySide helpers(workers, [&work, &buffers](unsigned w) { work(buffers[w]); });
    work(buffers[0]);
    // The helpers work in `buffers`, so they must be done before it is freed.
    helpers.Join();
}

unsigned WorkersFor(const SlicePlan& plan, std::size_t slices) {
    // Capped before the cast, so that a huge count cannot wrap to a small one.
    auto sliceCount = static_cast<unsigned>(std::min<std::size_t>(slices, MaxSlices + 1));
    return std::clamp(plan.Workers, 1u, std::max(sliceCount, 1u));
}
