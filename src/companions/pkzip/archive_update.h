#pragma once
#include <vector>

#include "companions/pkzip/source_files.h"
#include "companions/pkzip/typed_names.h"
#include "companions/pkzip/zip_options.h"
#include "companions/pkzip/zip_target.h"

// Add, update or freshen. The new archive is written beside the old one and
// takes its place only when it is whole, so any failure, a full disk or
// Ctrl-C leave the old one as it was. Update and freshen given no names
// look at the files the entries name. Returns the exit status.
int WriteSources(const ZipRequest& request, const ZipTarget& target, const TypedNames& names,
                 std::vector<SourceFile> sources);
