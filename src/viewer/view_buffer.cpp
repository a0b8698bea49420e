/*
 * Hands out views of file bytes after or before an offset. When the window lacks them, it slides
 * by one half if the offset touches its edge and is otherwise loaded anew. Start, data length and
 * end flag change together, as lookups rely on them. A view points into the window, so a later
 * slide or load can overwrite it.
 */
#include "viewer/view_buffer.h"

#include <algorithm>

namespace {
constexpr auto Half = static_cast<std::int64_t>(ViewBuffer::HalfSize);
}  // namespace

int ViewBuffer::Open(const std::string& hostPath) {
    int error = file_.Open(hostPath, OpenFile::Mode::Read);
    if (error != 0) return error;
    file_.AdviseSequential();
    Load(0);
    return 0;
}

void ViewBuffer::Close() {
    file_.Close();
    start_ = -1;
    dataEnd_ = 0;
    ended_ = false;
}

void ViewBuffer::ReadStart() {
    if (start_ != 0) Load(0);
}

// A read error counts as the end of the data: the window keeps what was read.
void ViewBuffer::Load(std::int64_t half) {
    start_ = half * Half;
    std::size_t got = 0;
    // An even half has its successor right behind it in memory, so one read fills both; an odd
    // half sits in the last slot and its successor in the first, which takes two.
    if (half % 2 == 0) {
        file_.ReadAt(static_cast<std::uint64_t>(start_), bytes_.data(), Size, got);
        dataEnd_ = got;
        ended_ = got < Size;
        return;
    }
    file_.ReadAt(static_cast<std::uint64_t>(start_), Slot(half), HalfSize, got);
    dataEnd_ = got;
    ended_ = got < HalfSize;
    if (ended_) return;
    file_.ReadAt(static_cast<std::uint64_t>(start_ + Half), Slot(half + 1), HalfSize, got);
    dataEnd_ += got;
    ended_ = got < HalfSize;
}

bool ViewBuffer::SlideForward() {
    if (ended_ || dataEnd_ < Size) return false;
    // This half takes the slot of the window's first: with start_ at 16384, half 3 replaces half
    // 1.
    std::int64_t next = start_ / Half + 2;
    std::size_t got = 0;
    file_.ReadAt(static_cast<std::uint64_t>(next * Half), Slot(next), HalfSize, got);
    if (got == 0) {
        ended_ = true;
        return false;
    }
    start_ += Half;
    dataEnd_ = HalfSize + got;
    ended_ = got < HalfSize;
    return true;
}

bool ViewBuffer::SlideBackward() {
    if (start_ <= 0) return false;
    std::int64_t previous = start_ / Half - 1;
    std::size_t got = 0;
    file_.ReadAt(static_cast<std::uint64_t>(previous * Half), Slot(previous), HalfSize, got);
    if (got < HalfSize) {
        // The file shrank under us; the slot is spoilt, so read afresh next time.
        start_ = -1;
        dataEnd_ = 0;
        return false;
    }
    std::size_t firstHalf = std::min(dataEnd_, HalfSize);
    // The second half is gone, so the end stays in the window only if the data stopped within the
    // first: 20000 bytes held become 32768, and ended_ turns false.
    ended_ = ended_ && dataEnd_ <= HalfSize;
    dataEnd_ = HalfSize + firstHalf;
    start_ -= Half;
    return true;
}

// `from` and the last byte before `to` must share a half, as adjoining halves may lie apart in
// memory.
std::string_view ViewBuffer::Segment(std::int64_t from, std::int64_t to) {
    std::int64_t half = from / Half;
    return {Slot(half) + (from - half * Half), static_cast<std::size_t>(to - from)};
}

std::string_view ViewBuffer::From(std::int64_t offset) {
    if (!file_.IsOpen() || offset < 0) return {};
    if (!Holds(offset)) {
        bool next = start_ >= 0 && offset == start_ + static_cast<std::int64_t>(dataEnd_);
        if (!next) Load(offset / Half);
        else if (!SlideForward()) return {};
        if (!Holds(offset)) return {};
    }
    std::int64_t halfEnd = (offset / Half + 1) * Half;
    std::int64_t dataEnd = start_ + static_cast<std::int64_t>(dataEnd_);
    return Segment(offset, std::min(halfEnd, dataEnd));
}

std::string_view ViewBuffer::Before(std::int64_t offset) {
    if (!file_.IsOpen() || offset <= 0) return {};
    std::int64_t last = offset - 1;
    if (!Holds(last)) {
        bool previous = start_ > 0 && offset == start_;
        // One half early, so further steps back find data: offset 50000 loads halves 2 and 3.
        if (!(previous && SlideBackward())) Load(std::max<std::int64_t>(last / Half - 1, 0));
        if (!Holds(last)) return {};
    }
    std::int64_t halfStart = last / Half * Half;
    return Segment(halfStart, offset);
}
