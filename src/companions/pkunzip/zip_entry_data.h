#pragma once
#include <zip.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "companions/pkunzip/zip_archive.h"

namespace pkunzip {

// Reads entries' data through libzip, which inflates and checks the CRC;
// an entry that makes more than its stated length is stopped there. One for
// each thread, with a handle of its own unless it is given one.
class ZipEntryData {
public:
    ZipEntryData(std::string archivePath, zip_t* shared = nullptr);

    // Takes a block of the data; "" or why it could not be written.
    using Sink = std::function<std::string(std::string_view block)>;
    // "" when all of the data reached `sink`, else what went wrong.
    std::string Read(const ZipItem& item, const Sink& sink);

private:
    zip_t* Archive(std::string& error);

    std::string path_;
    zip_t* shared_;
    ZipArchive own_;
    std::vector<char> block_;
};

}  // namespace pkunzip
