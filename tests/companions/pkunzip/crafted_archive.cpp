/*
 * Turns a list of CraftedEntry values into an archive on disk through libarchive. The small
 * factory functions fill in entries, and WriteCraftedArchive picks the format, opens the file,
 * writes the entries in the order given and closes it. Names and link targets are handed on as
 * they are, with no check here. Trouble is reported through gtest, so the code is meant to be
 * called from a running test.
 */
#include "crafted_archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <gtest/gtest.h>

namespace pkunzip_test {

namespace {

// Must run before the file is opened, as libarchive takes formats, filters and options only on a
// new writer. The format comes before its options because "zip:" addresses the module that the
// format call installs.
void SetFormat(archive* writer, Format format) {
    switch (format) {
    case Format::Zip: archive_write_set_format_zip(writer); break;
    case Format::StoredZip:
        archive_write_set_format_zip(writer);
        archive_write_set_options(writer, "zip:compression=store");
        break;
    case Format::AesZip:
        archive_write_set_format_zip(writer);
        // Checked because a libarchive built without encryption support refuses this option.
        EXPECT_EQ(archive_write_set_options(writer, "zip:encryption=aes256"), ARCHIVE_OK)
            << archive_error_string(writer);
        archive_write_set_passphrase(writer, "secret");
        break;
    case Format::Tar: archive_write_set_format_pax_restricted(writer); break;
    case Format::SevenZip: archive_write_set_format_7zip(writer); break;
    case Format::TarGz:
        archive_write_set_format_pax_restricted(writer);
        archive_write_add_filter_gzip(writer);
        break;
    }
}

// A hard link falls to the default and is typed as a regular file; the link target set in
// WriteEntry is what makes it a link.
mode_t TypeBits(Kind kind) {
    switch (kind) {
    case Kind::Directory: return AE_IFDIR;
    case Kind::SymbolicLink: return AE_IFLNK;
    case Kind::Device: return AE_IFCHR;
    case Kind::Fifo: return AE_IFIFO;
    default: return AE_IFREG;
    }
}

void WriteEntry(archive* writer, const CraftedEntry& crafted) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, crafted.Name.c_str());
    archive_entry_set_filetype(entry, TypeBits(crafted.Type));
    archive_entry_set_perm(entry, crafted.Mode);
    archive_entry_set_mtime(entry, crafted.Modified, 0);
    if (crafted.Type == Kind::SymbolicLink) archive_entry_set_symlink(entry, crafted.Link.c_str());
    if (crafted.Type == Kind::HardLink) archive_entry_set_hardlink(entry, crafted.Link.c_str());
    if (crafted.Type == Kind::Device) archive_entry_set_rdev(entry, makedev(1, 3));
    // The size goes into the header, so it must be set before the header is written. Only files
    // carry content: Data on any other kind is ignored.
    archive_entry_set_size(
        entry, crafted.Type == Kind::File ? static_cast<la_int64_t>(crafted.Data.size()) : 0);
    EXPECT_EQ(archive_write_header(writer, entry), ARCHIVE_OK)
        << crafted.Name << ": " << archive_error_string(writer);
    // An empty file is complete with its header alone.
    if (crafted.Type == Kind::File && !crafted.Data.empty()) {
        EXPECT_EQ(archive_write_data(writer, crafted.Data.data(), crafted.Data.size()),
                  static_cast<la_ssize_t>(crafted.Data.size()));
    }
    archive_entry_free(entry);
}

}  // namespace

CraftedEntry File(std::string name, std::string data, unsigned mode, std::time_t modified) {
    CraftedEntry entry;
    entry.Name = std::move(name);
    entry.Data = std::move(data);
    entry.Mode = mode;
    entry.Modified = modified;
    return entry;
}

namespace {

CraftedEntry Other(std::string name, Kind kind, std::string link = "", unsigned mode = 0644) {
    CraftedEntry entry;
    entry.Name = std::move(name);
    entry.Type = kind;
    entry.Link = std::move(link);
    entry.Mode = mode;
    return entry;
}

}  // namespace

CraftedEntry Directory(std::string name) { return Other(std::move(name), Kind::Directory, "", 0755); }
CraftedEntry SymbolicLink(std::string name, std::string target) {
    return Other(std::move(name), Kind::SymbolicLink, std::move(target), 0777);
}
CraftedEntry HardLink(std::string name, std::string target) {
    return Other(std::move(name), Kind::HardLink, std::move(target));
}
CraftedEntry Device(std::string name) { return Other(std::move(name), Kind::Device, "", 0666); }
CraftedEntry Fifo(std::string name) { return Other(std::move(name), Kind::Fifo, "", 0666); }

void WriteCraftedArchive(const std::string& path, Format format,
                         const std::vector<CraftedEntry>& entries) {
    archive* writer = archive_write_new();
    SetFormat(writer, format);
    // A failure here returns from this function only; the calling test carries on unless it checks
    // for it.
    ASSERT_EQ(archive_write_open_filename(writer, path.c_str()), ARCHIVE_OK)
        << archive_error_string(writer);
    for (const CraftedEntry& entry : entries) WriteEntry(writer, entry);
    // Closing writes the end of the archive, such as a zip's central directory, so some errors
    // first appear here. The error text belongs to the writer and has to be read before it is
    // freed.
    EXPECT_EQ(archive_write_close(writer), ARCHIVE_OK) << archive_error_string(writer);
    archive_write_free(writer);
}

}  // namespace pkunzip_test
