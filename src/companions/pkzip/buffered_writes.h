#pragma once
#include <string>
#include <zip.h>

// The archive source `inner` with the new archive's bytes gathered in memory
// and handed on in large stretches. libzip writes an entry's local header,
// its data, and then goes back to write the header again with the sizes and
// the checksum: straight to the file that costs several system calls an
// entry, which is most of the writing when the files are small. Reading
// goes to `inner` unchanged; removing takes the file at `hostPath`. Takes
// `inner` over, also when it fails: then null, with `error` set.
zip_source_t* WithBufferedWrites(zip_source_t* inner, const std::string& hostPath, zip_error_t* error);
