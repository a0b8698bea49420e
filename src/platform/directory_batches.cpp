#include "platform/directory_batches.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// About as much as the C library reads at a time: big enough to keep the
// calls few, small enough that lookups begin after a millisecond or so and
// the batches share out evenly.
constexpr std::size_t BatchBytes = 32 * 1024;

// The kernel's record of one name: inode (8 bytes), offset (8), record
// length (2), type (1), then the name and its '\0'.
constexpr std::size_t NextPlaceAt = 8;
constexpr std::size_t RecordLengthAt = 16;
constexpr std::size_t TypeAt = 18;
constexpr std::size_t NameAt = 19;

// Follows one record; false when the read stops before it.
bool Pass(ReadPlace& place, const char* record) {
    const char* name = record + NameAt;
    if (place.FirstRecord.empty()) place.FirstRecord = name;
    if (place.At >= place.Until) {
        place.Stopped = true;
        place.StoppedAt = name;
        return false;
    }
    std::int64_t next;
    std::memcpy(&next, record + NextPlaceAt, sizeof next);
    if (next < place.At) place.Ordered = false;
    place.At = next;
    return true;
}
}  // namespace

int ReadNameBatch(int fd, std::size_t first, NameBatch& batch, bool& end, ReadPlace* place) {
    batch.Bytes = std::make_unique_for_overwrite<char[]>(BatchBytes);
    batch.Names.clear();
    batch.First = first;
    long got = ::syscall(SYS_getdents64, fd, batch.Bytes.get(), BatchBytes);
    if (got < 0) return errno;
    end = got == 0;
    for (long at = 0; at < got;) {
        const char* record = batch.Bytes.get() + at;
        std::uint16_t length;
        std::memcpy(&length, record + RecordLengthAt, sizeof length);
        if (length == 0) break;
        if (place != nullptr && !Pass(*place, record)) {
            end = true;
            break;
        }
        at += length;
        std::string_view name = record + NameAt;
        if (name == "." || name == "..") continue;
        batch.Names.push_back({record + NameAt, static_cast<unsigned char>(record[TypeAt])});
    }
    return 0;
}

int ReadAllNames(int fd, std::vector<NameBatch>& batches, ReadPlace* place) {
    std::size_t next = 0;
    for (bool end = false; !end;) {
        NameBatch batch;
        if (int error = ReadNameBatch(fd, next, batch, end, place); error != 0) return error;
        next += batch.Names.size();
        if (!batch.Names.empty()) batches.push_back(std::move(batch));
    }
    return 0;
}

void BatchQueue::Push(NameBatch batch) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batches_.push_back(std::move(batch));
    }
    ready_.notify_one();
}

void BatchQueue::Close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
    }
    ready_.notify_all();
}

std::optional<NameBatch> BatchQueue::Pop() {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [this] { return closed_ || !batches_.empty(); });
    if (batches_.empty()) return std::nullopt;
    NameBatch batch = std::move(batches_.front());
    batches_.pop_front();
    return batch;
}

std::optional<NameBatch> BatchQueue::TryPop() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (batches_.empty()) return std::nullopt;
    NameBatch batch = std::move(batches_.front());
    batches_.pop_front();
    return batch;
}

std::size_t BatchQueue::Size() {
    std::lock_guard<std::mutex> lock(mutex_);
    return batches_.size();
}
