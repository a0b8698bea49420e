#pragma once
#include <string>
#include <vector>

#include "companions/pkunzip/zip_archive.h"

namespace pkunzip {

// Whether the entries may go on disk in any order, by any number of threads,
// with the outcome of one after another: no two take the same place, even
// ignoring case; none lies below an entry that is no directory; and every
// directory on the way is
// either missing from the target or a directory there, no link. Sets each
// entry's place, and notes the places that cannot be taken yet; `threads`
// threads work out the places.
bool MayGoInAnyOrder(std::vector<ZipItem>& items, bool junkDirectories, const std::string& targetDir,
                     unsigned threads);

// For entries taken one after another: marks the directory entries whose
// directories are missing from the target now, before any is made.
void NoteNewDirectories(std::vector<ZipItem>& items, bool junkDirectories, const std::string& targetDir);

}  // namespace pkunzip
