#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <zip.h>

#include "companions/pkzip/compress_pipeline.h"

// What libzip writes for one new entry, and the progress line said once it
// is written.
struct EntryData {
    CompressPipeline* Pipeline = nullptr;  // none: an empty file or a directory
    std::size_t Job = 0;
    bool Deflated = false;  // else stored
    std::uint64_t Size = 0;
    std::time_t ModifiedTime = 0;
    std::string Verb;  // "adding", "updating"
    std::string Name;
    std::string* Problem = nullptr;  // where a failure is described
};

// A libzip source over the pipeline's pieces for one entry. Deflated pieces
// go into the archive as they are: libzip copies data whose source says it
// is deflated already. Null when libzip cannot make one.
zip_source_t* MakeEntrySource(zip_t* archive, EntryData data);
