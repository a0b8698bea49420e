/*
 * Works out how many bytes stand before the first entry of a ZIP file and how far its stated
 * offsets are off. It reads from the back: the end record, or its zip64 counterpart, states where
 * the central directory starts and how long it is, and the record's real position shows where that
 * directory ends. The difference is the shift, with which the directory is then read to find its
 * smallest local header offset. A step that finds no usable data ends the search with an empty
 * result.
 */
#include "companions/shared/archive_prefix.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr std::uint32_t EndSignature = 0x06054b50;
constexpr std::uint32_t Zip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t Zip64EndSignature = 0x06064b50;
constexpr std::uint32_t CentralSignature = 0x02014b50;
constexpr std::uint64_t EndSize = 22;
constexpr std::uint64_t LocatorSize = 20;
constexpr std::uint64_t Zip64EndSize = 56;
constexpr std::uint64_t CentralSize = 46;
constexpr std::uint64_t LongestComment = 0xffff;
constexpr std::uint32_t Saturated32 = 0xffffffff;

using Bytes = std::vector<std::uint8_t>;

// Takes the highest byte first, so 50 4b 05 06 reads as 0x06054b50. There is no bounds check:
// callers make sure that `width` bytes lie at `at`.
std::uint64_t Little(const Bytes& bytes, std::size_t at, int width) {
    std::uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

class ArchiveBytes {
public:
    explicit ArchiveBytes(const std::string& hostPath)
        : fd_(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat info {};
        if (fd_ >= 0 && ::fstat(fd_, &info) == 0) size_ = static_cast<std::uint64_t>(info.st_size);
    }
    ~ArchiveBytes() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    ArchiveBytes(const ArchiveBytes&) = delete;
    ArchiveBytes& operator=(const ArchiveBytes&) = delete;

    std::uint64_t Size() const { return size_; }
    // [offset, offset + length) of the file, all of it, or nothing.
    std::optional<Bytes> At(std::uint64_t offset, std::uint64_t length) const {
        // Subtracting after the first comparison keeps offset + length from overflowing on values
        // taken from the file.
        if (fd_ < 0 || offset > size_ || length > size_ - offset) return std::nullopt;
        Bytes bytes(length);
        std::uint64_t done = 0;
        while (done < length) {
            ssize_t got = ::pread(fd_, bytes.data() + done, length - done,
                                  static_cast<off_t>(offset + done));
            if (got <= 0) return std::nullopt;
            done += static_cast<std::uint64_t>(got);
        }
        return bytes;
    }

private:
    int fd_;
    std::uint64_t size_ = 0;
};

// Where the central directory is said to be, and where the record that
// follows it really lies.
struct Directory {
    std::uint64_t Offset = 0;
    std::uint64_t Size = 0;
    std::uint64_t Entries = 0;
    std::uint64_t FollowedAt = 0;
};

// The last end record whose comment ends the file.
std::optional<std::uint64_t> EndRecord(const ArchiveBytes& file) {
    if (file.Size() < EndSize) return std::nullopt;
    std::uint64_t from = file.Size() - std::min(file.Size(), EndSize + LongestComment);
    auto tail = file.At(from, file.Size() - from);
    if (!tail) return std::nullopt;
    // The tail holds at least 22 bytes, so the start cannot wrap; `at` runs from size - 22 down to
    // 0. A signature inside a comment is passed over unless its own comment length also reaches
    // the file's end exactly.
    for (std::size_t at = tail->size() - EndSize + 1; at-- > 0;)
        if (Little(*tail, at, 4) == EndSignature &&
            at + EndSize + Little(*tail, at + 20, 2) == tail->size())
            return from + at;
    return std::nullopt;
}

// The zip64 end record: where its locator says, or right before the
// locator when a program put in front moved it.
std::optional<Directory> Zip64Directory(const ArchiveBytes& file, std::uint64_t locator) {
    auto located = file.At(locator, LocatorSize);
    if (!located || Little(*located, 0, 4) != Zip64LocatorSignature) return std::nullopt;
    std::uint64_t stated = Little(*located, 8, 8);
    // A prefix only moves the record forward, so a position before the stated one is refused. With
    // 900 stated and the locator at 1056, a record found at 1056 - 56 = 1000 has moved by 100.
    for (std::uint64_t at : {stated, locator - std::min(locator, Zip64EndSize)}) {
        auto record = file.At(at, Zip64EndSize);
        if (!record || Little(*record, 0, 4) != Zip64EndSignature || at < stated) continue;
        return Directory{Little(*record, 48, 8), Little(*record, 40, 8), Little(*record, 32, 8), at};
    }
    return std::nullopt;
}

std::optional<Directory> FindDirectory(const ArchiveBytes& file) {
    auto end = EndRecord(file);
    if (!end) return std::nullopt;
    if (*end >= LocatorSize)
        if (auto zip64 = Zip64Directory(file, *end - LocatorSize)) return zip64;
    auto record = file.At(*end, EndSize);
    return Directory{Little(*record, 16, 4), Little(*record, 12, 4), Little(*record, 10, 2), *end};
}

// The local header offset of one central record, from its zip64 field
// when the record's own is saturated.
std::uint64_t LocalOffset(const Bytes& records, std::size_t at, std::size_t extraAt,
                          std::size_t extraEnd) {
    std::uint64_t offset = Little(records, at + 42, 4);
    if (offset != Saturated32) return offset;
    while (extraAt + 4 <= extraEnd) {
        std::uint64_t id = Little(records, extraAt, 2), size = Little(records, extraAt + 2, 2);
        std::size_t field = extraAt + 4;
        if (id == 1) {
            // The zip64 field holds just the values that are saturated in the record, both sizes
            // ahead of the offset. Each saturated size pushes the offset back 8 bytes, so with
            // both it starts 16 bytes in.
            for (std::size_t sizeField : {std::size_t{24}, std::size_t{20}})
                if (Little(records, at + sizeField, 4) == Saturated32) field += 8;
            return field + 8 <= extraEnd ? Little(records, field, 8) : offset;
        }
        extraAt = field + size;
    }
    return offset;
}

// The smallest local header offset the directory states; its own offset
// when it lists no entry.
std::optional<std::uint64_t> FirstEntry(const ArchiveBytes& file, const Directory& directory,
                                        std::uint64_t shift) {
    auto records = file.At(directory.Offset + shift, directory.Size);
    if (!records) return std::nullopt;
    // Starting from the directory's own offset makes an archive without entries count everything
    // before its directory as prefix.
    std::uint64_t first = directory.Offset;
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < directory.Entries; ++i) {
        // The entry count comes from the file; this check ends the walk when the count promises
        // more records than the bytes hold.
        if (at + CentralSize > records->size() || Little(*records, at, 4) != CentralSignature)
            return std::nullopt;
        std::size_t extraAt = at + CentralSize + Little(*records, at + 28, 2);
        std::size_t extraEnd = extraAt + Little(*records, at + 30, 2);
        std::size_t next = extraEnd + Little(*records, at + 32, 2);
        // Must come before LocalOffset, which reads the extra field without checking it against
        // the buffer.
        if (next > records->size()) return std::nullopt;
        first = std::min(first, LocalOffset(*records, at, extraAt, extraEnd));
        at = next;
    }
    return first;
}
}  // namespace

std::optional<ArchivePrefix> FindArchivePrefix(const std::string& hostPath) {
    ArchiveBytes file(hostPath);
    auto directory = FindDirectory(file);
    // Both comparisons are needed in this order, or the unsigned subtraction below could wrap.
    if (!directory || directory->Offset > directory->FollowedAt ||
        directory->Size > directory->FollowedAt - directory->Offset)
        return std::nullopt;
    // A 500-byte program put in front of an archive stating its directory at 1000 with size 200
    // moves the end record to 1700: 1700 - 1000 - 200 = 500. If the offsets were adjusted to 1500,
    // the shift is 0 and the first entry itself states 500.
    std::uint64_t shift = directory->FollowedAt - directory->Offset - directory->Size;
    auto first = FirstEntry(file, *directory, shift);
    // A sum of zero means the entries begin at the file's first byte, so there is no prefix to
    // report.
    if (!first || *first + shift == 0) return std::nullopt;
    return ArchivePrefix{*first + shift, shift};
}
