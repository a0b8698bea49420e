#pragma once
#include <zlib.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "companions/pkunzip/zip_plan.h"

namespace pkunzip {

// What a zlib status of inflating says went wrong, in libarchive's words
// where they say enough.
std::string InflateFailure(int status);

// Reads entries' data straight from an open zip archive, inflating what is
// deflated, and checks its length and CRC as libarchive does, in its words.
// One for each thread.
class ZipEntryData {
public:
    explicit ZipEntryData(int archiveFd);
    ~ZipEntryData();
    ZipEntryData(const ZipEntryData&) = delete;
    ZipEntryData& operator=(const ZipEntryData&) = delete;

    // Takes a block of the data; "" or why it could not be written.
    using Sink = std::function<std::string(std::string_view block)>;
    // "" when all of the data reached `sink`, else what went wrong.
    std::string Read(const ZipItem& item, const Sink& sink);

private:
    std::string Stored(const ZipItem& item, const Sink& sink, std::uint32_t& crc);
    std::string Inflated(const ZipItem& item, const Sink& sink, std::uint32_t& crc);
    // The next piece of the stored bytes into `in_`; false at the end of the file.
    bool ReadPiece(const ZipItem& item, std::uint64_t done, std::size_t& got);

    int fd_;
    z_stream stream_{};
    bool inflating_ = false;
    std::vector<char> in_;
    std::vector<char> out_;
};

}  // namespace pkunzip
