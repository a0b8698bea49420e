#pragma once
#include <string>
#include <zip.h>

#include "companions/shared/archive_prefix.h"

// The archive file as libzip sees it when a prefix comes before its entries:
// read past the shift, so stated offsets land where the parts lie; written
// with the prefix copied first, so the program in front stays and the
// offsets of the new archive count from the start of the file. Null with
// `error` set when the file cannot be used.
zip_source_t* PrefixKeepingSource(const std::string& hostPath, const ArchivePrefix& prefix,
                                  zip_error_t* error);
