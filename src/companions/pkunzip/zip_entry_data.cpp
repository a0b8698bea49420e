/*
 * Reads one zip entry at a time and hands its data to a sink, block by block, while size and CRC
 * are checked. Read picks the way: deflated entries are inflated here with zlib, stored ones are
 * copied, and libzip decompresses the rest. Both ways draw their input from Piece, which holds the
 * shared lock only while libzip works, so zlib and the sink run outside it. The buffers and the
 * zlib stream serve entry after entry, so two threads must not share one object. A sink may have
 * taken blocks before an error is found, so the returned text decides whether they count.
 */
#include "companions/pkunzip/zip_entry_data.h"

#include <cstdio>
#include <cstring>

namespace pkunzip {

namespace {

std::string WrongSize(std::uint64_t recorded) {
    return "ZIP uncompressed data is wrong size (" + std::to_string(recorded) + " bytes expected)";
}

std::string BadCrc(std::uint32_t found, std::uint32_t recorded) {
    // Each number has at most 8 hex digits, so the text comes to 44 characters at most.
    char text[64];
    std::snprintf(text, sizeof text, "ZIP bad CRC: 0x%lx should be 0x%lx",
                  static_cast<unsigned long>(found), static_cast<unsigned long>(recorded));
    return text;
}

std::string InflateFailure(int status) {
    switch (status) {
    case Z_DATA_ERROR: return "ZIP decompression failed: the compressed data is damaged";
    case Z_BUF_ERROR: return "ZIP decompression failed: the compressed data ends too soon";
    case Z_MEM_ERROR: return "ZIP decompression failed: out of memory";
    default: return "ZIP decompression failed (" + std::to_string(status) + ")";
    }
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
        return "Unsupported ZIP compression method (" + std::to_string(item.Method) + ": " +
               MethodWord(item.Method) + ")";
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

// Carries the sum on from block to block; the first call starts from 0.
std::uint32_t Crc(std::uint32_t crc, std::string_view block) {
    return static_cast<std::uint32_t>(
        crc32_z(crc, reinterpret_cast<const Bytef*>(block.data()), block.size()));
}

}  // namespace

ZipEntryData::ZipEntryData(zip_t* archive, ArchiveLock& lock)
    : archive_(archive), lock_(lock), in_(BlockSize), out_(BlockSize) {
    // Negative window bits mean raw deflate without a zlib header, which is how zip entries hold
    // it. If this fails, only deflated entries are refused; the others do without the stream.
    inflating_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK;
}

ZipEntryData::~ZipEntryData() {
    if (inflating_) inflateEnd(&stream_);
}

// The first piece is read as the entry is opened, and the entry is closed
// with its last piece, under one hold of the lock: most entries take one.
std::int64_t ZipEntryData::Piece(const ZipItem& item, std::string& error) {
    std::lock_guard hold(lock_);
    if (file_ == nullptr) {
        // The file is null both before opening and after the last piece; opened_ tells the two
        // apart. Without it the next call would read the entry again from its start.
        if (opened_) return 0;
        opened_ = true;
        // With ZIP_FL_COMPRESSED libzip gives the bytes as they are stored and compares no CRC, so
        // that is left to Copied and Inflated.
        file_ = zip_fopen_index(archive_, item.Index, raw_ ? ZIP_FL_COMPRESSED : 0);
        if (file_ == nullptr) {
            error = Worded(zip_get_error(archive_), item);
            return -1;
        }
    }
    zip_int64_t got = zip_fread(file_, in_.data(), in_.size());
    // The error is held by the open file, so it must be put into words before Close.
    if (got < 0) error = Worded(zip_file_get_error(file_), item);
    // A piece that does not fill the buffer is taken as the last. An entry of exactly two buffers
    // needs a third read, which gives 0.
    if (got < static_cast<zip_int64_t>(in_.size())) Close();
    return got;
}

// Takes no lock itself: both callers hold it already.
void ZipEntryData::Close() {
    if (file_ != nullptr) zip_fclose(file_);
    file_ = nullptr;
}

std::string ZipEntryData::Read(const ZipItem& item, const Sink& sink) {
    bool deflated = item.Method == ZIP_CM_DEFLATE;
    raw_ = deflated || item.Method == ZIP_CM_STORE;
    opened_ = false;
    std::string error = deflated ? Inflated(item, sink) : Copied(item, sink, raw_);
    std::lock_guard hold(lock_);
    // The entry is still open when the sink refused a block or the data outgrew its recorded size;
    // left open, it would be read in place of the next one.
    Close();
    return error;
}

// Stored data, checked here; or what libzip inflated and checked itself.
std::string ZipEntryData::Copied(const ZipItem& item, const Sink& sink, bool check) {
    std::uint32_t crc = 0;
    std::uint64_t made = 0;
    for (;;) {
        std::string error;
        std::int64_t got = Piece(item, error);
        if (got < 0) return error;
        if (got == 0) break;
        std::string_view block(in_.data(), static_cast<std::size_t>(got));
        made += block.size();
        // A bomb says little and makes much; nothing past its word is taken.
        if (made > item.Length) return WrongSize(item.Length);
        if (check) crc = Crc(crc, block);
        if (std::string failed = sink(block); !failed.empty()) return failed;
    }
    // The loop stops at too much data; this catches too little.
    if (made != item.Length) return WrongSize(item.Length);
    return check && crc != item.Crc ? BadCrc(crc, item.Crc) : "";
}

std::string ZipEntryData::Inflated(const ZipItem& item, const Sink& sink) {
    if (!inflating_ || inflateReset(&stream_) != Z_OK) return InflateFailure(Z_MEM_ERROR);
    // Drops input left over from the entry before and makes the first round fetch a piece.
    stream_.avail_in = 0;
    std::uint32_t crc = 0;
    std::uint64_t made = 0;
    for (int status = Z_OK; status != Z_STREAM_END;) {
        if (stream_.avail_in == 0) {
            std::string error;
            std::int64_t got = Piece(item, error);
            if (got < 0) return error;
            if (got == 0) return "ZIP data ends too soon: the archive was cut short or is damaged";
            stream_.next_in = reinterpret_cast<Bytef*>(in_.data());
            stream_.avail_in = static_cast<uInt>(got);
        }
        // The sink has taken the last round's output, so the buffer is filled from its start
        // again. Input not yet used stays, and the next round goes on with it.
        stream_.next_out = reinterpret_cast<Bytef*>(out_.data());
        stream_.avail_out = static_cast<uInt>(out_.size());
        status = inflate(&stream_, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) return InflateFailure(status);
        std::string_view block(out_.data(), out_.size() - stream_.avail_out);
        made += block.size();
        // Checked before the sink sees the block: with a Length of 10, a first block of 16 bytes
        // is refused whole.
        if (made > item.Length) return WrongSize(item.Length);
        crc = Crc(crc, block);
        // The block can be empty, as for a deflated entry of no length, so a sink must accept
        // that.
        if (std::string error = sink(block); !error.empty()) return error;
    }
    if (made != item.Length) return WrongSize(item.Length);
    return crc != item.Crc ? BadCrc(crc, item.Crc) : "";
}

}  // namespace pkunzip
