#include "companions/pkunzip/zip_entry_data.h"

#include <cstdio>
#include <cstring>

namespace pkunzip {

namespace {

constexpr std::size_t BlockSize = 256 * 1024;

std::string WrongSize(std::uint64_t recorded) {
    return "ZIP uncompressed data is wrong size (" + std::to_string(recorded) + " bytes expected)";
}

const char* MethodWord(std::uint16_t method) {
    switch (method) {
    case 1: return "shrinking";
    case 6: return "implosion";
    case 9: return "deflation-64-bit";
    case 12: return "bzip2";
    case 14: return "lzma";
    case 93: return "zstd";
    case 95: return "xz";
    case 98: return "ppmd";
    default: return method >= 2 && method <= 5 ? "reduction" : "unknown";
    }
}

// libzip's failures in the words the other readers use.
std::string Worded(zip_error_t* error, const ZipItem& item) {
    int system = zip_error_code_system(error);
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_CRC: return "ZIP bad CRC: the data does not match its check sum";
    case ZIP_ER_COMPNOTSUPP:
        return "Unsupported ZIP compression method (" + std::to_string(item.Method) + ": " + MethodWord(item.Method) + ")";
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA: return "ZIP decompression failed: the compressed data is damaged";
    case ZIP_ER_EOF: return "ZIP data ends too soon: the archive was cut short or is damaged";
    case ZIP_ER_INCONS: return "ZIP entry does not agree with its headers: the archive is damaged";
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD: return "encrypted: not supported";
    case ZIP_ER_MEMORY: return "out of memory";
    case ZIP_ER_READ: return std::string("Read error: ") + std::strerror(system);
    default: return std::string("ZIP ") + zip_error_strerror(error);
    }
}

class OpenEntry {
public:
    explicit OpenEntry(zip_file_t* file) : file_(file) {}
    ~OpenEntry() {
        if (file_ != nullptr) zip_fclose(file_);
    }
    OpenEntry(const OpenEntry&) = delete;
    OpenEntry& operator=(const OpenEntry&) = delete;
    zip_file_t* Get() const { return file_; }

private:
    zip_file_t* file_;
};

}  // namespace

ZipEntryData::ZipEntryData(std::string archivePath, zip_t* shared)
    : path_(std::move(archivePath)), shared_(shared) {}

zip_t* ZipEntryData::Archive(std::string& error) {
    if (shared_ != nullptr) return shared_;
    if (!own_) {
        int code = ZIP_ER_OK;
        own_.reset(zip_open(path_.c_str(), ZIP_RDONLY, &code));
        if (!own_) {
            zip_error_t opening;
            zip_error_init_with_code(&opening, code);
            error = std::string("cannot open the archive again: ") + zip_error_strerror(&opening);
            zip_error_fini(&opening);
        }
    }
    return own_.get();
}

std::string ZipEntryData::Read(const ZipItem& item, const Sink& sink) {
    std::string error;
    zip_t* archive = Archive(error);
    if (archive == nullptr) return error;
    OpenEntry entry(zip_fopen_index(archive, item.Index, 0));
    if (entry.Get() == nullptr) return Worded(zip_get_error(archive), item);
    block_.resize(BlockSize);
    std::uint64_t made = 0;
    for (;;) {
        zip_int64_t got = zip_fread(entry.Get(), block_.data(), block_.size());
        if (got < 0) return Worded(zip_file_get_error(entry.Get()), item);
        if (got == 0) return made == item.Length ? "" : WrongSize(item.Length);
        made += static_cast<std::uint64_t>(got);
        // A bomb says little and makes much; nothing past its word is taken.
        if (made > item.Length) return WrongSize(item.Length);
        if (std::string failed = sink(std::string_view(block_.data(), static_cast<std::size_t>(got))); !failed.empty())
            return failed;
    }
}

}  // namespace pkunzip
