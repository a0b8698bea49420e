#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>

// What the viewer's long scans of a file share: the stretch cut into slices
// taken in file order by workers that each read into a buffer of their own.

struct SlicePlan {
    // The stretch is cut on multiples of this size (more for a huge file, so
    // that there are never more than about a thousand slices).
    std::int64_t SliceSize = 16 << 20;
    // Each worker's buffer, and so the most it reads at once.
    std::size_t ChunkSize = 256 << 10;
    unsigned Workers = 1;
    // The file is scanned where the page cache holds it, mapped, rather
    // than read into the buffers; read when it cannot be mapped.
    bool MapFile = true;
    // A mapped file is scanned, and its pages given back, in windows that
    // end on multiples of this size: the kernel maps a large page-cache
    // page of 2 MB at one stroke when the window holds all of it.
    std::size_t MapWindow = 2 << 20;
};

// Below two slices a scan on one thread is as quick.
bool WorthSlicing(std::int64_t bytes);

// As many workers as the processors this process may use, up to a few.
SlicePlan DefaultPlan();

// Workers' buffers, each on a page of its own: the kernel copies out of
// the page cache several times faster to a well-aligned address.
class PageBuffers {
public:
    static constexpr std::size_t Page = 4096;

    PageBuffers(unsigned count, std::size_t size);
    ~PageBuffers();
    PageBuffers(const PageBuffers&) = delete;
    PageBuffers& operator=(const PageBuffers&) = delete;

    char* operator[](unsigned i) const { return bytes_ + i * stride_; }

private:
    std::size_t stride_;
    char* bytes_;
};

// The slices of [from, to), cut on multiples of the slice size, so that every
// slice but the first starts on a page.
class Slices {
public:
    Slices(std::int64_t from, std::int64_t to, std::int64_t baseSize);
    std::size_t Count() const {
        return to_ <= from_ ? 0 : static_cast<std::size_t>((to_ - 1) / size_ - first_ + 1);
    }
    std::int64_t Begin(std::size_t i) const;
    std::int64_t End(std::size_t i) const;

private:
    std::int64_t from_;
    std::int64_t to_;
    std::int64_t size_ = 1;
    std::int64_t first_ = 0;
};

// The end of the window of `window` bytes that holds `at`, or `end` when
// that comes first.
inline std::int64_t WindowEnd(std::int64_t at, std::int64_t end, std::size_t window) {
    auto size = static_cast<std::int64_t>(window);
    return std::min(end, (at / size + 1) * size);
}

// Runs `work` on `workers` threads, the calling one among them, each given
// its own page-aligned buffer of `bufferSize` bytes; returns when all are
// done. A thread that cannot be started leaves its share to the others.
void RunWorkers(unsigned workers, std::size_t bufferSize, const std::function<void(char* buffer)>& work);

// The workers worth starting for `slices` slices under `plan`: at least one,
// never more than there are slices.
unsigned WorkersFor(const SlicePlan& plan, std::size_t slices);
