#include "companions/pkunzip/zip_entry_data.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace pkunzip {

namespace {

constexpr std::size_t BlockSize = 256 * 1024;
constexpr char Truncated[] = "Truncated ZIP file data";

std::string BadCrc(std::uint32_t found, std::uint32_t recorded) {
    char text[64];
    std::snprintf(text, sizeof text, "ZIP bad CRC: 0x%lx should be 0x%lx", static_cast<unsigned long>(found),
                  static_cast<unsigned long>(recorded));
    return text;
}

std::string WrongSize(std::uint64_t found, std::uint64_t recorded) {
    char text[96];
    std::snprintf(text, sizeof text, "ZIP uncompressed data is wrong size (read %llu, expected %llu)",
                  static_cast<unsigned long long>(found), static_cast<unsigned long long>(recorded));
    return text;
}


std::uint32_t Crc(std::uint32_t crc, std::string_view block) {
    return static_cast<std::uint32_t>(
        crc32_z(crc, reinterpret_cast<const Bytef*>(block.data()), block.size()));
}

}  // namespace

std::string InflateFailure(int status) {
    switch (status) {
    case Z_DATA_ERROR: return "ZIP decompression failed: the compressed data is damaged";
    case Z_BUF_ERROR: return "ZIP decompression failed: the compressed data ends too soon";
    case Z_MEM_ERROR: return "ZIP decompression failed: out of memory";
    default: return "ZIP decompression failed (" + std::to_string(status) + ")";
    }
}

ZipEntryData::ZipEntryData(int archiveFd) : fd_(archiveFd), in_(BlockSize), out_(BlockSize) {
    inflating_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK;
}

ZipEntryData::~ZipEntryData() {
    if (inflating_) inflateEnd(&stream_);
}

std::string ZipEntryData::Read(const ZipItem& item, const Sink& sink) {
    std::uint32_t crc = 0;
    std::string error = item.Method == 0 ? Stored(item, sink, crc) : Inflated(item, sink, crc);
    if (error.empty() && crc != item.Crc) error = BadCrc(crc, item.Crc);
    return error;
}

bool ZipEntryData::ReadPiece(const ZipItem& item, std::uint64_t done, std::size_t& got) {
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(BlockSize, item.Compressed - done));
    for (;;) {
        ssize_t read = ::pread(fd_, in_.data(), want, static_cast<off_t>(item.DataOffset + done));
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) return false;
        got = static_cast<std::size_t>(read);
        return true;
    }
}

std::string ZipEntryData::Stored(const ZipItem& item, const Sink& sink, std::uint32_t& crc) {
    for (std::uint64_t done = 0; done < item.Compressed;) {
        std::size_t got = 0;
        if (!ReadPiece(item, done, got)) return Truncated;
        std::string_view block(in_.data(), got);
        crc = Crc(crc, block);
        if (std::string error = sink(block); !error.empty()) return error;
        done += got;
    }
    return "";
}

std::string ZipEntryData::Inflated(const ZipItem& item, const Sink& sink, std::uint32_t& crc) {
    if (!inflating_ || inflateReset(&stream_) != Z_OK) return InflateFailure(Z_MEM_ERROR);
    stream_.avail_in = 0;
    std::uint64_t done = 0;
    std::uint64_t made = 0;
    for (int status = Z_OK; status != Z_STREAM_END;) {
        if (stream_.avail_in == 0) {
            std::size_t got = 0;
            if (done == item.Compressed || !ReadPiece(item, done, got)) return Truncated;
            stream_.next_in = reinterpret_cast<Bytef*>(in_.data());
            stream_.avail_in = static_cast<uInt>(got);
            done += got;
        }
        stream_.next_out = reinterpret_cast<Bytef*>(out_.data());
        stream_.avail_out = static_cast<uInt>(out_.size());
        status = inflate(&stream_, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) return InflateFailure(status);
        std::string_view block(out_.data(), out_.size() - stream_.avail_out);
        made += block.size();
        if (made > item.Length) return WrongSize(made, item.Length);
        crc = Crc(crc, block);
        if (std::string error = sink(block); !error.empty()) return error;
    }
    return made == item.Length ? "" : WrongSize(made, item.Length);
}

}  // namespace pkunzip
