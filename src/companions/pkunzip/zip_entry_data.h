#pragma once
#include <zip.h>
#include <zlib.h>

#include <functional>
#include <mutex>

#include "companions/pkunzip/archive_lock.h"
#include <string>
#include <string_view>
#include <vector>

#include "companions/pkunzip/zip_archive.h"

namespace pkunzip {

// Reads entries' data through libzip, which finds it from the central
// directory and the local header. Threads share one handle under `lock`
// and take the stored bytes through it, which is quick; each inflates and
// checks its own with an inflater of its own, so that they work side by
// side. Methods other than deflate libzip inflates itself, under the lock.
// An entry that makes more than its stated length is stopped there.
class ZipEntryData {
public:
    ZipEntryData(zip_t* archive, ArchiveLock& lock);
    ~ZipEntryData();  // with no entry open
    ZipEntryData(const ZipEntryData&) = delete;
    ZipEntryData& operator=(const ZipEntryData&) = delete;

    // The most data that reaches a sink at once.
    static constexpr std::size_t BlockSize = 256 * 1024;

    // Takes a block of the data; "" or why it could not be written.
    using Sink = std::function<std::string(std::string_view block)>;
    // "" when all of the data reached `sink`, else what went wrong.
    std::string Read(const ZipItem& item, const Sink& sink);

private:
    std::string Copied(const ZipItem& item, const Sink& sink, bool check);
    std::string Inflated(const ZipItem& item, const Sink& sink);
    // The next piece into `in_`: its length, 0 at the end, -1 with `error` set.
    std::int64_t Piece(const ZipItem& item, std::string& error);
    // With the lock held.
    void Close();

    zip_t* archive_;
    ArchiveLock& lock_;
    zip_file_t* file_ = nullptr;  // the entry being read
    bool opened_ = false;
    bool raw_ = false;  // its stored bytes, which are read here
    z_stream stream_{};
    bool inflating_ = false;
    std::vector<char> in_;
    std::vector<char> out_;
};

}  // namespace pkunzip
