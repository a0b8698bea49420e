#include "companions/pkunzip/zip_archive.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "companions/shared/archive_prefix.h"

namespace pkunzip {

namespace {

constexpr std::uint8_t MsDos = 0;
constexpr std::uint8_t Unix = 3;
constexpr std::uint16_t UnixTimes = 0x5455;
// The least each entry takes: its local header without its name, which may
// differ from the central one, its central record without extra fields,
// and the end record once.
constexpr std::uint64_t LocalHeaderSize = 30;
constexpr std::uint64_t CentralRecordSize = 46;
constexpr std::uint64_t EndRecordSize = 22;

bool BeginsWith(const std::string& path, std::string_view bytes) {
    char start[8] = {};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    std::size_t got = std::fread(start, 1, bytes.size(), file);
    std::fclose(file);
    return std::string_view(start, got) == bytes;
}

std::string OpenError(int code, const std::string& path) {
    if (code == ZIP_ER_NOZIP && BeginsWith(path, std::string_view("PK\3\4", 4)))
        return "a zip archive without its central directory: cut short or damaged";
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    if (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS)
        return "a damaged zip archive, or one cut short (" + text + ")";
    return text;
}

// Unix types by the mode's type bits; what no Unix system made is a file
// or a directory, its permissions those of a DOS attribute.
EntryFacts::Kind KindOf(unsigned mode, bool directory) {
    using Kind = EntryFacts::Kind;
    if (directory) return Kind::Directory;
    switch (mode & S_IFMT) {
    case S_IFLNK: return Kind::SymbolicLink;
    case S_IFCHR:
    case S_IFBLK: return Kind::Device;
    case S_IFIFO:
    case S_IFSOCK: return Kind::Special;
    default: return Kind::File;
    }
}

void SetKindAndMode(zip_t* archive, ZipItem& item) {
    std::uint8_t system = MsDos;
    std::uint32_t attributes = 0;
    zip_file_get_external_attributes(archive, item.Index, 0, &system, &attributes);
    unsigned mode = system == Unix ? attributes >> 16 : 0;
    bool directory = S_ISDIR(mode) || (!item.Facts.Name.empty() && item.Facts.Name.back() == '/') ||
                     (mode == 0 && (attributes & 0x10) != 0);
    item.Facts.Type = KindOf(mode, directory);
    item.Permissions = mode & 07777;
    if (system != Unix || item.Permissions == 0) {
        item.Permissions = directory ? 0775 : 0664;
        if ((attributes & 0x01) != 0) item.Permissions &= 0555;  // read-only
    }
}

// The Unix time stamp, UTC seconds, when the entry has one: a byte of
// flags, the time of last change first.
void SetTime(zip_t* archive, const zip_stat_t& stat, ZipItem& item) {
    if ((stat.valid & ZIP_STAT_MTIME) != 0) item.Facts.Modified = stat.mtime;
    zip_uint16_t length = 0;
    const zip_uint8_t* times = zip_file_extra_field_get_by_id(archive, item.Index, UnixTimes, 0, &length,
                                                              ZIP_FL_CENTRAL);
    if (times == nullptr || length < 5 || (times[0] & 1) == 0) return;
    std::uint32_t seconds = times[1] | times[2] << 8 | times[3] << 16 |
                            static_cast<std::uint32_t>(times[4]) << 24;
    if (seconds <= 0x7FFFFFFF) item.Facts.Modified = static_cast<std::time_t>(seconds);
}

bool ReadItem(zip_t* archive, std::uint64_t index, ZipItem& item) {
    zip_stat_t stat;
    const char* name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    const char* stored = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    if (name == nullptr || stored == nullptr || zip_stat_index(archive, index, 0, &stat) != 0)
        return false;
    item.Index = index;
    item.Facts.Name = name;
    item.StoredNameLength = std::strlen(stored);
    item.Length = stat.size;
    item.Compressed = stat.comp_size;
    item.Method = static_cast<std::uint16_t>(stat.comp_method);
    item.Crc = stat.crc;
    item.Facts.Deflated = item.Method == ZIP_CM_DEFLATE;
    SetKindAndMode(archive, item);
    SetTime(archive, stat, item);
    if (stat.encryption_method != ZIP_EM_NONE) item.Problem = "encrypted: not supported";
    return true;
}

// Entries that share their bytes, or claim bytes past the end, claim more
// than the file holds, counting for each only the least it must take. A
// bomb, whose entries share their data over and over, always does; one
// entry that shares a small one's header may hide in the bytes not counted.
bool Overlapping(const std::vector<ZipItem>& items, std::uint64_t fileSize) {
    std::uint64_t claimed = EndRecordSize;
    for (const ZipItem& item : items) {
        std::uint64_t least = LocalHeaderSize + CentralRecordSize + item.StoredNameLength;
        if (item.Compressed > fileSize || least > fileSize) return true;
        claimed += least + item.Compressed;
        if (claimed > fileSize) return true;
    }
    return false;
}

// A program put in front of an archive without its offsets counted anew:
// read from where the archive believes it starts.
zip_t* OpenShifted(const std::string& path) {
    std::optional<ArchivePrefix> prefix = FindArchivePrefix(path);
    if (!prefix || prefix->Shift == 0) return nullptr;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_file_create(path.c_str(), static_cast<zip_uint64_t>(prefix->Shift),
                                                  -1, &error);
    zip_t* archive = source != nullptr ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (archive == nullptr && source != nullptr) zip_source_free(source);
    zip_error_fini(&error);
    return archive;
}

}  // namespace

void ZipFree::operator()(zip_t* archive) const { zip_discard(archive); }

ZipOpening OpenZip(const std::string& path) {
    ZipOpening opening;
    // Opening a fifo would take the place of its reader; only libarchive reads one.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return opening;
    int code = ZIP_ER_OK;
    opening.Archive.reset(zip_open(path.c_str(), ZIP_RDONLY, &code));
    if (!opening.Archive) opening.Archive.reset(OpenShifted(path));
    opening.IsZip = opening.Archive != nullptr || code != ZIP_ER_NOZIP ||
                    BeginsWith(path, std::string_view("PK\3\4", 4)) ||
                    BeginsWith(path, std::string_view("PK\5\6", 4));
    if (!opening.Archive) opening.Error = OpenError(code, path);
    return opening;
}

std::optional<std::vector<ZipItem>> ReadZipItems(zip_t* archive, const std::string& path,
                                                 Report& report) {
    zip_int64_t count = zip_get_num_entries(archive, 0);
    std::vector<ZipItem> items(count > 0 ? static_cast<std::size_t>(count) : 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!ReadItem(archive, i, items[i])) {
            report.Failure(path, std::string("a damaged zip archive: ") + zip_strerror(archive));
            return std::nullopt;
        }
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 ||
        Overlapping(items, static_cast<std::uint64_t>(info.st_size))) {
        report.Failure(path, "refused, its entries overlap or lie outside it (possible zip bomb)");
        return std::nullopt;
    }
    return items;
}

std::vector<std::string> NamesOf(const std::vector<ZipItem>& items) {
    std::vector<std::string> names;
    names.reserve(items.size());
    for (const ZipItem& item : items) names.push_back(item.Facts.Name);
    return names;
}

std::string ZipMethodName(std::uint16_t method) {
    switch (method) {
    case 0: return "Stored";
    case 1: return "Shrunk";
    case 2:
    case 3:
    case 4:
    case 5: return "Reduce";
    case 6: return "Implod";
    case 8: return "Defl";
    case 9: return "Defl64";
    case 12: return "BZip2";
    case 14: return "LZMA";
    case 93: return "Zstd";
    case 95: return "XZ";
    case 98: return "PPMd";
    default: return "M" + std::to_string(method);
    }
}

}  // namespace pkunzip
