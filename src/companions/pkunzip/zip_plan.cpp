#include "companions/pkunzip/zip_plan.h"

#include <langinfo.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "companions/pkunzip/in_parallel.h"
#include "companions/shared/printable.h"
#include "companions/pkunzip/zip_fields.h"

namespace pkunzip {

namespace {

constexpr std::uint32_t LocalSignature = 0x04034b50;
constexpr std::size_t LocalSize = 30;
constexpr std::uint16_t Encrypted = 0x0001;
constexpr std::uint16_t StrongEncryption = 0x0040;
constexpr std::uint16_t HiddenHeaders = 0x2000;
constexpr std::uint16_t SizesAfterData = 0x0008;
constexpr std::uint64_t Missing32 = 0xFFFFFFFF;
constexpr std::uint64_t LinkLimit = 4096;
constexpr std::uint8_t MsDos = 0;
constexpr std::uint8_t Unix = 3;

// What an entry's extra fields say that matters here.
struct ExtraMeaning {
    std::optional<std::uint32_t> Modified;
    std::optional<std::uint32_t> Accessed;
    std::optional<std::string> UnicodeName;
};

// The Unix time stamp: a byte of flags, then the times they name in turn,
// as far as the field holds them.
bool ReadTimes(std::string_view bytes, ExtraMeaning& meaning) {
    if (bytes.empty()) return false;
    unsigned flags = static_cast<unsigned char>(bytes[0]);
    ZipFields times(bytes.substr(1));
    std::size_t at = 0;
    for (auto [flag, time] : {std::pair{1u, &meaning.Modified}, std::pair{2u, &meaning.Accessed}}) {
        if ((flags & flag) == 0) continue;
        std::uint64_t value = times.At(at, 4);
        if (times.Short()) break;
        if (value > 0x7FFFFFFF) return false;
        *time = static_cast<std::uint32_t>(value);
        at += 4;
    }
    return true;
}

// Zip64 sizes, owners (which are not restored), a Java archive's mark and
// alignment padding change nothing; the Unix times and the Unicode name
// are read here as libarchive reads them. Nothing for any other field, or
// for times past 2038, which are read as negative by some versions.
std::optional<ExtraMeaning> ReadExtra(std::string_view extra) {
    ExtraMeaning meaning;
    ZipFields fields(extra);
    std::size_t at = 0;
    for (; at + 4 <= extra.size(); at += 4 + fields.At(at + 2, 2)) {
        std::uint64_t id = fields.At(at, 2);
        std::string_view bytes = fields.Slice(at + 4, fields.At(at + 2, 2));
        if (fields.Short() || (id == 0x5455 && !ReadTimes(bytes, meaning))) return std::nullopt;
        if (id == 0x7075) {
            if (bytes.size() < 5) return std::nullopt;
            meaning.UnicodeName = std::string(bytes.substr(5));
        } else if (id != 0x5455 && id != 0x0001 && id != 0x7875 && id != 0x7855 && id != 0xcafe && id != 0xd935) {
            return std::nullopt;
        }
    }
    return at == extra.size() ? std::optional<ExtraMeaning>(meaning) : std::nullopt;
}

bool Utf8Locale() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// Printable ASCII, or valid UTF-8 of printable characters in a UTF-8 locale,
// where libarchive leaves it as it is; no backslash, which some archivers
// use for a slash.
bool PlainText(std::string_view text, bool utf8Locale) {
    if (!IsPrintable(text) || text.find('\\') != std::string_view::npos) return false;
    return utf8Locale || std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

// The file type and permissions libarchive gives the entry; nothing for a
// type it would have to guess.
std::optional<unsigned> ModeOf(const ZipDirectoryEntry& entry) {
    if (entry.System == Unix) {
        unsigned mode = entry.ExternalAttributes >> 16;
        unsigned type = mode & S_IFMT;
        if (type != S_IFREG && type != S_IFDIR && type != S_IFLNK) return std::nullopt;
        return mode;
    }
    if (entry.System != MsDos) return std::nullopt;
    bool directory = (entry.ExternalAttributes & 0x10) != 0;
    unsigned permissions = directory ? 0775 : 0664;
    if ((entry.ExternalAttributes & 0x01) != 0) permissions &= 0555;  // read-only
    return (directory ? S_IFDIR : S_IFREG) | permissions;
}

EntryFacts::Kind KindOf(unsigned mode) {
    if (S_ISDIR(mode)) return EntryFacts::Kind::Directory;
    if (S_ISLNK(mode)) return EntryFacts::Kind::SymbolicLink;
    return EntryFacts::Kind::File;
}

// The entry as the directory describes it, when it is plain.
bool FromDirectory(const ZipDirectoryEntry& entry, bool utf8Locale, ZipItem& item) {
    std::optional<unsigned> mode = ModeOf(entry);
    if (!mode || (entry.Flags & (Encrypted | StrongEncryption | HiddenHeaders)) != 0) return false;
    if (entry.RawMethod != 0 && entry.RawMethod != 8) return false;
    if (entry.Name != entry.RawName || !PlainText(entry.RawName, utf8Locale)) return false;
    bool slashed = !entry.RawName.empty() && entry.RawName.back() == '/';
    if (slashed != S_ISDIR(*mode) || (S_ISDIR(*mode) && entry.Length != 0)) return false;
    if (entry.RawMethod == 0 && entry.Length != entry.Compressed) return false;
    item.Facts.Name = entry.RawName;
    item.Facts.Type = KindOf(*mode);
    item.Facts.Deflated = entry.RawMethod == 8;
    item.Permissions = *mode & 07777;
    item.Method = entry.RawMethod;
    item.Compressed = entry.Compressed;
    item.Length = entry.Length;
    item.Crc = entry.Crc;
    return true;
}

// The local header before the entry's data, checked against the directory;
// it sets where the data begins and the times.
bool ReadLocalHeader(int fd, const ZipDirectoryEntry& entry, std::uint64_t end, std::string& bytes, ZipItem& item) {
    if (!ReadAt(fd, entry.LocalOffset, LocalSize + entry.RawName.size() + entry.Extra.size(), bytes)) return false;
    ZipFields header(bytes);
    std::size_t nameLength = header.At(26, 2);
    std::size_t extraLength = header.At(28, 2);
    if (bytes.size() < LocalSize + nameLength + extraLength &&
        !ReadAt(fd, entry.LocalOffset, LocalSize + nameLength + extraLength, bytes))
        return false;
    header = ZipFields(bytes);
    std::uint16_t flags = static_cast<std::uint16_t>(header.At(6, 2));
    if (header.At(0, 4) != LocalSignature || header.Slice(LocalSize, nameLength) != entry.RawName ||
        header.At(8, 2) != entry.RawMethod || header.At(10, 4) != entry.DosStamp || (flags & Encrypted) != 0)
        return false;
    if ((flags & SizesAfterData) == 0 &&
        (header.At(14, 4) != entry.Crc || (header.At(18, 4) != Missing32 && header.At(18, 4) != entry.Compressed) ||
         (header.At(22, 4) != Missing32 && header.At(22, 4) != entry.Length)))
        return false;
    std::optional<ExtraMeaning> local = ReadExtra(header.Slice(LocalSize + nameLength, extraLength));
    std::optional<ExtraMeaning> central = ReadExtra(entry.Extra);
    if (!local || !central || local->Modified != central->Modified) return false;
    for (const ExtraMeaning* meaning : {&*local, &*central})
        if (meaning->UnicodeName.value_or(entry.RawName) != entry.RawName) return false;
    item.DataOffset = entry.LocalOffset + LocalSize + nameLength + extraLength;
    if (item.DataOffset > end || entry.Compressed > end - item.DataOffset) return false;
    item.Facts.Modified = local->Modified ? std::time_t{*local->Modified} : entry.Modified;
    if (local->Accessed) item.Accessed = *local->Accessed;
    return true;
}

// A link's target is its data, stored as it is.
bool ReadLinkTarget(int fd, ZipItem& item, bool utf8Locale) {
    if (item.Method != 0 || item.Length != item.Compressed || item.Length > LinkLimit) return false;
    std::string target;
    if (!ReadAt(fd, item.DataOffset, item.Length, target)) return false;
    auto crc = crc32(0, reinterpret_cast<const Bytef*>(target.data()), static_cast<uInt>(target.size()));
    if (crc != item.Crc || !PlainText(target, utf8Locale)) return false;
    item.Facts.Link = target;
    return true;
}

struct PlanContext {
    int Fd;
    std::uint64_t End;  // of the entries' data: the directory follows
    bool Utf8Locale;
};

bool PlanEntry(const PlanContext& context, const ZipDirectoryEntry& entry, std::string& scratch, ZipItem& item) {
    if (!FromDirectory(entry, context.Utf8Locale, item) ||
        !ReadLocalHeader(context.Fd, entry, context.End, scratch, item))
        return false;
    return item.Facts.Type != EntryFacts::Kind::SymbolicLink || ReadLinkTarget(context.Fd, item, context.Utf8Locale);
}

}  // namespace

std::optional<std::vector<ZipItem>> PlanZip(int fd, const ZipDirectory& directory, const NameSelection& selection,
                                            unsigned threads) {
    if (directory.Shift != 0) return std::nullopt;
    std::vector<const ZipDirectoryEntry*> picked;
    std::optional<std::uint64_t> previous;
    for (const ZipDirectoryEntry& entry : directory.Entries) {
        // libarchive takes the entries in the order of their data.
        if (previous && entry.LocalOffset <= *previous) return std::nullopt;
        previous = entry.LocalOffset;
        if (selection.Picks(entry.Name)) picked.push_back(&entry);
    }
    PlanContext context{fd, directory.Start, Utf8Locale()};
    std::vector<ZipItem> items(picked.size());
    std::atomic<bool> plain{true};
    InParallel(picked.size(), threads, [&](std::size_t begin, std::size_t end) {
        std::string scratch;
        for (std::size_t i = begin; i < end && plain.load(std::memory_order_relaxed); ++i)
            if (!PlanEntry(context, *picked[i], scratch, items[i])) plain = false;
    });
    if (!plain) return std::nullopt;
    return items;
}

}  // namespace pkunzip
