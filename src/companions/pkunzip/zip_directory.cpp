/*
 * Reads the list of entries at the end of a zip file without touching their data. ReadZipDirectory
 * opens the file, LocateDirectory finds the end record and turns to the Zip64 record when a field
 * there is full, and the directory is then read into memory in one piece. ReadEntry takes it
 * record by record, each length giving the place of the next, and ReadExtraFields replaces values
 * the fixed part could not hold. One broken record makes the whole result empty.
 */
#include "companions/pkunzip/zip_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "companions/pkunzip/zip_fields.h"

namespace pkunzip {

namespace {

constexpr std::uint32_t EndSignature = 0x06054b50;
constexpr std::uint32_t Zip64EndSignature = 0x06064b50;
constexpr std::uint32_t Zip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t EntrySignature = 0x02014b50;
constexpr std::size_t EndSize = 22;
constexpr std::size_t LocatorSize = 20;
constexpr std::size_t Zip64EndSize = 56;
constexpr std::size_t EntrySize = 46;
constexpr std::uint32_t Missing32 = 0xFFFFFFFF;
constexpr std::uint64_t DirectoryLimit = std::uint64_t{1} << 30;

// Closes the descriptor on every way out of its scope. It cannot be copied, as two owners would
// close the same descriptor twice.
class OpenFile {
public:
    explicit OpenFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int Fd() const { return fd_; }

private:
    int fd_;
};

// Start is worked out from where the end record stands, not from what the archive says. With the
// end record at 6300, Size 300 and Recorded 5000, Start is 6000 and the shift 1000.
struct DirectoryPlace {
    std::uint64_t Entries = 0;
    std::uint64_t Size = 0;
    std::uint64_t Start = 0;     // where it lies in the file, data put in front counted
    std::uint64_t Recorded = 0;  // where the archive says it lies
};

// The end record is the last thing in the file: its comment runs to the end.
std::optional<std::uint64_t> FindEnd(int fd, std::uint64_t fileSize, std::string& tail) {
    // The comment's length is a 16-bit field, so the record starts at most 22 + 65535 bytes before
    // the end.
    std::uint64_t length = std::min<std::uint64_t>(fileSize, EndSize + 0xFFFF);
    if (length < EndSize || !ReadAt(fd, fileSize - length, length, tail)) return std::nullopt;
    ZipFields fields(tail);
    for (std::size_t at = length - EndSize + 1; at-- > 0;) {
        // The signature may also turn up inside a comment, so the record must reach exactly to the
        // end: in a file of 1000 bytes with a comment of 5, 973 + 22 + 5 = 1000.
        if (fields.At(at, 4) == EndSignature && at + EndSize + fields.At(at + 20, 2) == length)
            return fileSize - length + at;
    }
    return std::nullopt;
}

std::optional<DirectoryPlace> Zip64Place(int fd, std::uint64_t endOffset) {
    std::string bytes;
    if (endOffset < LocatorSize || !ReadAt(fd, endOffset - LocatorSize, LocatorSize, bytes)) return std::nullopt;
    ZipFields locator(bytes);
    if (locator.At(0, 4) != Zip64LocatorSignature || locator.At(16, 4) > 1) return std::nullopt;
    std::uint64_t recordOffset = locator.At(8, 8);
    if (recordOffset > endOffset || !ReadAt(fd, recordOffset, Zip64EndSize, bytes)) return std::nullopt;
    ZipFields record(bytes);
    if (record.At(0, 4) != Zip64EndSignature || record.At(16, 4) != 0) return std::nullopt;
    DirectoryPlace place{record.At(32, 8), record.At(40, 8), 0, record.At(48, 8)};
    // The directory ends where the Zip64 record begins; a larger size would wrap the subtraction
    // below.
    if (place.Size > recordOffset) return std::nullopt;
    place.Start = recordOffset - place.Size;
    return place;
}

std::optional<DirectoryPlace> LocateDirectory(int fd, std::uint64_t fileSize) {
    std::string tail;
    std::optional<std::uint64_t> endOffset = FindEnd(fd, fileSize, tail);
    if (!endOffset) return std::nullopt;
    // The tail may begin well before the record, so it is cut to make offsets count from the
    // record: with 1000 bytes and the record at 973, the last 27 remain.
    ZipFields end(std::string_view(tail).substr(tail.size() - (fileSize - *endOffset)));
    if (end.At(4, 2) != 0 && end.At(4, 2) != 0xFFFF) return std::nullopt;  // spanned over disks
    DirectoryPlace place{end.At(10, 2), end.At(12, 4), 0, end.At(16, 4)};
    if (place.Entries == 0xFFFF || place.Size == Missing32 || end.At(16, 4) == Missing32)
        return Zip64Place(fd, *endOffset);
    if (place.Size > *endOffset) return std::nullopt;
    place.Start = *endOffset - place.Size;
    return place;
}

// The stamp is local time, and tm_isdst -1 leaves summer time to mktime. DOS counts years from
// 1980 and tm from 1900, so a year field of 45 gives 125. Seconds come in twos: the time 0x6C05 is
// 13:32:10.
std::time_t DosTime(std::uint16_t date, std::uint16_t time) {
    std::tm parts{};
    parts.tm_year = ((date >> 9) & 0x7F) + 80;
    parts.tm_mon = ((date >> 5) & 0x0F) - 1;
    parts.tm_mday = date & 0x1F;
    parts.tm_hour = (time >> 11) & 0x1F;
    parts.tm_min = (time >> 5) & 0x3F;
    parts.tm_sec = (time & 0x1F) * 2;
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

// Zip64 sizes and offset, the Unix time stamp, the method behind AES and the
// Unicode name.
void ReadExtraFields(std::string_view extra, ZipDirectoryEntry& entry) {
    // Noted before the loop, which overwrites the very values compared here.
    bool wideLength = entry.Length == Missing32;
    bool wideCompressed = entry.Compressed == Missing32;
    bool wideOffset = entry.LocalOffset == Missing32;
    ZipFields fields(extra);
    for (std::size_t at = 0; at + 4 <= extra.size();) {
        std::uint64_t id = fields.At(at, 2);
        std::size_t size = fields.At(at + 2, 2);
        ZipFields data(fields.Slice(at + 4, size));
        if (data.Short()) return;
        if (id == 0x0001) {
            // The field holds only the values that were full in the record, in this order, so
            // their positions slide: the offset is at 0 when it alone was full, at 8 when the
            // length was too.
            std::size_t next = 0;
            if (wideLength) entry.Length = data.At(next, 8), next += 8;
            if (wideCompressed) entry.Compressed = data.At(next, 8), next += 8;
            if (wideOffset) entry.LocalOffset = data.At(next, 8);
        } else if (id == 0x5455 && size >= 5 && (data.At(0, 1) & 1) != 0) {
            entry.Modified = static_cast<std::time_t>(data.At(1, 4));
        } else if (id == 0x9901 && size >= 7) {
            entry.Method = static_cast<std::uint16_t>(data.At(5, 2));
        } else if (id == 0x7075 && size > 5 && data.At(0, 1) == 1) {
            // Five bytes, a version and a check sum, come before the name: a field of 13 bytes
            // holds a name of 8.
            entry.Name = std::string(fields.Slice(at + 9, size - 5));
        }
        // The id and size take 4 bytes, so even an empty field moves on and the loop ends.
        at += 4 + size;
    }
}

// One directory record at `at`; 0 when it is broken, else its length.
std::size_t ReadEntry(ZipFields& fields, std::size_t at, ZipDirectoryEntry& entry) {
    if (fields.At(at, 4) != EntrySignature) return 0;
    std::size_t nameLength = fields.At(at + 28, 2);
    std::size_t extraLength = fields.At(at + 30, 2);
    std::size_t commentLength = fields.At(at + 32, 2);
    std::uint64_t madeBy = fields.At(at + 4, 2);
    std::uint64_t external = fields.At(at + 38, 4);
    entry.System = static_cast<std::uint8_t>(madeBy >> 8);
    entry.Flags = static_cast<std::uint16_t>(fields.At(at + 8, 2));
    entry.Method = entry.RawMethod = static_cast<std::uint16_t>(fields.At(at + 10, 2));
    entry.DosStamp = static_cast<std::uint32_t>(fields.At(at + 12, 4));
    entry.Modified = DosTime(static_cast<std::uint16_t>(entry.DosStamp >> 16),
                             static_cast<std::uint16_t>(entry.DosStamp));
    entry.Crc = static_cast<std::uint32_t>(fields.At(at + 16, 4));
    entry.Compressed = fields.At(at + 20, 4);
    entry.Length = fields.At(at + 24, 4);
    entry.ExternalAttributes = static_cast<std::uint32_t>(external);
    entry.LocalOffset = fields.At(at + 42, 4);
    entry.Name = entry.RawName = std::string(fields.Slice(at + EntrySize, nameLength));
    entry.Extra = std::string(fields.Slice(at + EntrySize + nameLength, extraLength));
    // Must come after the fixed fields, which it overwrites, and before IsDirectory is settled,
    // which looks at the last letter of the final name.
    ReadExtraFields(entry.Extra, entry);
    // The high half is a Unix mode only when a Unix system made the entry. The DOS directory bit
    // below counts only when there is no mode.
    unsigned mode = (madeBy >> 8) == 3 ? static_cast<unsigned>(external >> 16) : 0;
    entry.IsLink = S_ISLNK(mode);
    entry.IsDirectory = S_ISDIR(mode) || (!entry.Name.empty() && entry.Name.back() == '/') ||
                        (mode == 0 && (external & 0x10) != 0);
    if (fields.Short()) return 0;
    // At least 46 for a whole record, which leaves 0 free to mean a broken one.
    return EntrySize + nameLength + extraLength + commentLength;
}

}  // namespace

// One pread may give less than was asked, so it goes on from where the last one stopped. On false,
// `bytes` has its full length but not all of the data.
bool ReadAt(int fd, std::uint64_t offset, std::size_t length, std::string& bytes) {
    bytes.resize(length);
    std::size_t done = 0;
    while (done < length) {
        ssize_t got = ::pread(fd, bytes.data() + done, length - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

std::string ZipMethodName(std::uint16_t method) {
    switch (method) {
    case 0: return "Stored";
    case 1: return "Shrunk";
    case 2: case 3: case 4: case 5: return "Reduce";
    case 6: return "Implod";
    case 8: return "Defl";
    case 9: return "Defl64";
    case 12: return "BZip2";
    case 14: return "LZMA";
    case 93: return "Zstd";
    case 95: return "XZ";
    case 98: return "PPMd";
    // Even the highest number keeps to six letters: M65535.
    default: return "M" + std::to_string(method);
    }
}

std::optional<ZipDirectory> ReadZipDirectory(const std::string& path) {
    // Opening a fifo would take the place of its reader.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    OpenFile file(path);
    // The path may have come to name something else since the stat, so the open file is asked
    // again, and its size is the one used.
    if (file.Fd() < 0 || ::fstat(file.Fd(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    std::optional<DirectoryPlace> place = LocateDirectory(file.Fd(), static_cast<std::uint64_t>(info.st_size));
    std::string bytes;
    // Limit and count are checked before memory is set aside for them. A record takes at least 46
    // bytes, so a directory of 460 cannot hold more than 10 entries.
    if (!place || place->Size > DirectoryLimit || place->Entries > place->Size / EntrySize ||
        !ReadAt(file.Fd(), place->Start, place->Size, bytes))
        return std::nullopt;
    ZipFields fields(bytes);
    ZipDirectory directory;
    directory.Entries.resize(place->Entries);
    // The unsigned difference is read as a signed one: Start 100 and Recorded 300 give -200.
    directory.Shift = static_cast<std::int64_t>(place->Start - place->Recorded);
    directory.Start = place->Start;
    std::size_t at = 0;
    for (ZipDirectoryEntry& entry : directory.Entries) {
        std::size_t length = ReadEntry(fields, at, entry);
        if (length == 0) return std::nullopt;
        at += length;
    }
    return directory;
}

}  // namespace pkunzip
