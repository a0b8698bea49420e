#include "companions/pkunzip/archive_reader.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace pkunzip {

namespace {

constexpr std::size_t BlockSize = 64 * 1024;
// Each retry moves on through the archive; this many in a row is no archive.
constexpr int RetryLimit = 100000;

constexpr char NoArchive[] = "not an archive";
// libarchive gives no reason when the data ends before what it must read.
constexpr char CutShort[] = "the archive ends too soon: it was cut short or is damaged";

// Some of libarchive's words for the user's.
std::string Reworded(const std::string& text) {
    if (text.starts_with("Unrecognized archive format")) return NoArchive;
    if (text.starts_with("Passphrase required") ||
        text.find("is encrypted, but currently not supported") != std::string::npos)
        return EncryptedEntry;
    return text;
}

// libarchive marks a damaged archive with EILSEQ and a misuse with EINVAL
// (its ARCHIVE_ERRNO_FILE_FORMAT and ARCHIVE_ERRNO_PROGRAMMER on Linux),
// which say nothing of what went wrong in the system's words.
bool SystemError(int error) { return error > 0 && error != EILSEQ && error != EINVAL; }

}  // namespace

void ReaderFree::operator()(archive* reader) const { archive_read_free(reader); }

std::string ErrorText(archive* handle, std::string_view unexplained) {
    const char* text = archive_error_string(handle);
    std::string message = text != nullptr ? Reworded(text) : std::string(unexplained);
    int error = archive_errno(handle);
    if (SystemError(error) && message.find(std::strerror(error)) == std::string::npos)
        message += std::string(": ") + std::strerror(error);
    return message;
}

std::string ReadError(archive* reader) { return ErrorText(reader, CutShort); }

Reader OpenArchive(const std::string& path, std::string& error) {
    Reader reader(archive_read_new());
    if (!reader) {
        error = "out of memory";
        return nullptr;
    }
    // Tar and 7z only: zip is libzip's, and the readers for raw data and
    // mtree lists take any file.
    archive_read_support_format_tar(reader.get());
    archive_read_support_format_7zip(reader.get());
    archive_read_support_filter_all(reader.get());
    if (archive_read_open_filename(reader.get(), path.c_str(), BlockSize) != ARCHIVE_OK) {
        error = ReadError(reader.get());
        return nullptr;
    }
    return reader;
}

Next NextEntry(archive* reader, archive_entry*& entry, const std::string& archivePath, Report& report) {
    for (int retries = 0; retries < RetryLimit; ++retries) {
        int status = archive_read_next_header(reader, &entry);
        if (status == ARCHIVE_EOF) return Next::End;
        if (status == ARCHIVE_OK) return Next::Entry;
        if (status == ARCHIVE_WARN) {
            const char* name = archive_entry_pathname(entry);
            report.Notice(name != nullptr ? name : archivePath, ReadError(reader));
            return Next::Entry;
        }
        if (status != ARCHIVE_RETRY) break;
        if (retries == 0) {
            const char* why = archive_error_string(reader);
            report.Failure(archivePath, std::string("damaged, reading on past it") +
                                            (why ? ": " + Reworded(why) : ""));
        }
    }
    report.Failure(archivePath, ReadError(reader));
    return Next::Broken;
}

bool IsEncrypted(archive_entry* entry) { return archive_entry_is_encrypted(entry) != 0; }

bool ReadEntryNames(const std::string& path, std::vector<std::string>& names, std::string& error) {
    Reader reader = OpenArchive(path, error);
    if (!reader) return false;
    archive_entry* entry = nullptr;
    // What is damaged is reported when the entries are read for good.
    Report quiet(Report::Silent);
    for (;;) {
        Next next = NextEntry(reader.get(), entry, path, quiet);
        if (next == Next::End) return true;
        if (next == Next::Broken) {
            error = ReadError(reader.get());
            return false;
        }
        const char* name = archive_entry_pathname(entry);
        names.push_back(name != nullptr ? name : "");
    }
}

}  // namespace pkunzip
