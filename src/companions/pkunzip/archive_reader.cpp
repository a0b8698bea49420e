#include "companions/pkunzip/archive_reader.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstring>
#include <vector>

namespace pkunzip {

namespace {

constexpr std::size_t BlockSize = 64 * 1024;
// Each retry moves on through the archive; this many in a row is no archive.
constexpr int RetryLimit = 100000;

}  // namespace

void ReaderFree::operator()(archive* reader) const { archive_read_free(reader); }

std::string ErrorText(archive* handle) {
    const char* text = archive_error_string(handle);
    std::string message = text != nullptr ? text : "unknown error";
    int error = archive_errno(handle);
    if (error > 0 && message.find(std::strerror(error)) == std::string::npos)
        message += std::string(": ") + std::strerror(error);
    return message;
}

Reader OpenArchive(const std::string& path, std::string& error) {
    Reader reader(archive_read_new());
    if (!reader) {
        error = "out of memory";
        return nullptr;
    }
    archive_read_support_format_all(reader.get());
    archive_read_support_filter_all(reader.get());
    if (archive_read_open_filename(reader.get(), path.c_str(), BlockSize) != ARCHIVE_OK) {
        error = ErrorText(reader.get());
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
            report.Notice(name != nullptr ? name : archivePath, ErrorText(reader));
            return Next::Entry;
        }
        if (status != ARCHIVE_RETRY) break;
        if (retries == 0) {
            const char* why = archive_error_string(reader);
            report.Failure(archivePath, std::string("damaged, reading on past it") + (why ? ": " + std::string(why) : ""));
        }
    }
    report.Failure(archivePath, ErrorText(reader));
    return Next::Broken;
}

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
            error = ErrorText(reader.get());
            return false;
        }
        const char* name = archive_entry_pathname(entry);
        names.push_back(name != nullptr ? name : "");
    }
}

}  // namespace pkunzip
