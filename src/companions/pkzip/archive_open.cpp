/*
 * Opens an archive for libzip by stacking sources: the file itself, or one that keeps a leading
 * program, under a write buffer, and then the archive on top. OpenArchive first settles what needs
 * no libzip, a directory or a missing file that may not be created, and turns libzip's codes into
 * words for the user. The caller owns the handle it gets and must end it with zip_close or
 * zip_discard.
 */
#include "companions/pkzip/archive_open.h"

#include <cerrno>
#include <cstring>

#include "companions/shared/archive_prefix.h"
#include "companions/pkzip/buffered_writes.h"
#include "companions/pkzip/interrupt.h"
#include "companions/pkzip/prefix_source.h"

namespace {
// Through a source of our own when a program comes before the entries, so
// that it stays: libzip alone writes the entries from the start of the file.
zip_source_t* FileSource(const ArchiveFile& archive, zip_error_t* error) {
    auto prefix = archive.Exists && archive.Size > 0 ? FindArchivePrefix(archive.HostPath)
                                                     : std::nullopt;
    zip_source_t* file = prefix ? PrefixKeepingSource(archive.HostPath, *prefix, error)
                                : zip_source_file_create(archive.HostPath.c_str(), 0, -1, error);
    // WithBufferedWrites takes the file source over even when it fails, so there is nothing to
    // free here.
    return file == nullptr ? nullptr : WithBufferedWrites(file, archive.HostPath, error);
}

zip_t* OpenFile(const ArchiveFile& archive, int flags, int& error) {
    zip_error_t details;
    zip_error_init(&details);
    zip_t* opened = nullptr;
    if (zip_source_t* source = FileSource(archive, &details)) {
        opened = zip_open_from_source(source, flags, &details);
        // libzip takes the source over only when the open succeeds; after a failure it is still
        // ours to free.
        if (opened == nullptr) zip_source_free(source);
    }
    // Covers both failures, since FileSource reports into the same details. The code must be read
    // before zip_error_fini clears them.
    error = zip_error_code_zip(&details);
    zip_error_fini(&details);
    return opened;
}
}  // namespace

zip_t* OpenArchive(const ArchiveFile& archive, const std::string& name, int flags,
                   std::string& problem) {
    if (archive.IsDirectory) {
        problem = name + " is a directory";
        return nullptr;
    }
    if (!archive.Exists && (flags & ZIP_CREATE) == 0) {
        problem = "cannot open " + name + ": " + std::strerror(ENOENT);
        return nullptr;
    }
    // An empty file, as `touch` leaves it, is an archive with nothing in it yet.
    if (archive.Exists && archive.Size == 0 && (flags & ZIP_CREATE) != 0) flags |= ZIP_TRUNCATE;
    int error = 0;
    zip_t* opened = OpenFile(archive, flags, error);
    if (opened != nullptr) return opened;
    if (error == ZIP_ER_NOZIP || error == ZIP_ER_INCONS) {
        problem = name + " is not a zip archive";
    } else {
        zip_error_t details;
        zip_error_init_with_code(&details, error);
        problem = "cannot open " + name + ": " + zip_error_strerror(&details);
        zip_error_fini(&details);
    }
    return nullptr;
}

std::string ArchiveProblem(zip_t* archive) { return zip_strerror(archive); }

void CancelOnInterrupt(zip_t* archive) {
    // libzip asks this again and again while zip_close runs, and any answer but 0 stops it.
    zip_register_cancel_callback_with_state(
        archive, [](zip_t*, void*) { return Interrupted() ? 1 : 0; }, nullptr, nullptr);
}
