#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "companions/pkunzip/report.h"

struct archive;
struct archive_entry;

namespace pkunzip {

struct ReaderFree {
    void operator()(archive* reader) const;
};
using Reader = std::unique_ptr<archive, ReaderFree>;

// Opens a tar archive, plain or compressed, or a 7z archive; null, with
// `error` saying why, when it cannot. Zip archives are libzip's.
Reader OpenArchive(const std::string& path, std::string& error);

// The last error of a libarchive handle, with the system's reason when
// there is one; `unexplained` when libarchive gives none.
std::string ErrorText(archive* handle, std::string_view unexplained);
// The same for a reader, which gives none when the archive ends too soon.
std::string ReadError(archive* reader);

enum class Next { Entry, End, Broken };

// Moves to the next entry. Damage that libarchive can read past is reported
// as a failure once for each stretch of it; a warning is shown. Broken: the
// archive cannot be read further, which is reported too.
Next NextEntry(archive* reader, archive_entry*& entry, const std::string& archivePath, Report& report);

// No passphrase is ever asked for or taken: an encrypted entry is left out.
constexpr char EncryptedEntry[] = "encrypted: not supported";
// Whether the entry's data, or its name and facts, are encrypted.
bool IsEncrypted(archive_entry* entry);

// The names of all entries, read through once without their data.
bool ReadEntryNames(const std::string& path, std::vector<std::string>& names, std::string& error);

}  // namespace pkunzip
