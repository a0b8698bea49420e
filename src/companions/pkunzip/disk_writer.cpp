#include "companions/pkunzip/disk_writer.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "companions/pkunzip/archive_reader.h"
#include "companions/pkunzip/entry_path.h"

namespace pkunzip {

namespace {

// Modes are restored less the umask and without set-user-ID, set-group-ID
// or sticky bits; owners are not restored.
constexpr int SafeOptions = ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                            ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS |
                            ARCHIVE_EXTRACT_NO_OVERWRITE;
constexpr char NameLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// libarchive's refusal of a path through a link, in the words of the others.
std::string Reworded(std::string error) {
    if (error.starts_with("Cannot extract through symlink"))
        return "refused, its path runs through a symbolic link";
    return error;
}

// A way that cannot be looked along (a file where a directory should be)
// is left for libarchive to report when it makes the file.
bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::string WriteError(archive* writer) { return ErrorText(writer, "cannot be written"); }

mode_t CurrentUmask() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

DiskWriter::DiskWriter(PendingFiles& pending)
    : pending_(pending), slot_(pending.NewWriter()), umask_(CurrentUmask()),
      root_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)), handles_(root_, 0),
      random_(std::random_device{}()) {
    Renew();
}

DiskWriter::~DiskWriter() {
    archive_write_free(writer_);
    if (root_ >= 0) ::close(root_);
}

void DiskWriter::Renew() {
    if (writer_ != nullptr) archive_write_free(writer_);
    writer_ = archive_write_disk_new();
    archive_write_disk_set_options(writer_, SafeOptions);
    broken_ = false;
}

bool DiskWriter::Failed(long status) {
    if (status == ARCHIVE_FATAL) broken_ = true;
    return status < ARCHIVE_WARN;
}

void DiskWriter::RenewWhenBroken() {
    if (broken_) Renew();
}

void DiskWriter::Take(archive* reader, archive_entry* entry) {
    reader_ = reader;
    entry_ = entry;
    archive_entry_set_perm(entry, archive_entry_perm(entry) & 0777);
}

// Through the directory it lies in, as a path longer than the system takes
// in one piece has to be: libarchive makes such deep paths a step at a time.
int DiskWriter::Parent(const std::string& path, std::string& leaf) {
    std::size_t slash = path.rfind('/');
    leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    return handles_.Open(slash == std::string::npos ? "" : path.substr(0, slash), false);
}

std::optional<struct stat> DiskWriter::Existing(const std::string& path) {
    std::string leaf;
    int dir = Parent(path, leaf);
    struct stat there {};
    int status = dir < 0 ? ::lstat(path.c_str(), &there)
                         : ::fstatat(dir, leaf.c_str(), &there, AT_SYMLINK_NOFOLLOW);
    if (status != 0) return std::nullopt;
    return there;
}

bool DiskWriter::PlacedHere(const std::string& path) const { return placed_.contains(path); }

std::string DiskWriter::Remove(const std::string& path) {
    std::string leaf;
    int dir = Parent(path, leaf);
    if (dir < 0 || ::unlinkat(dir, leaf.c_str(), 0) != 0) return std::strerror(errno);
    return "";
}

// The temporary name lies beside the file's.
std::string DiskWriter::Rename(const std::string& temporary, const std::string& path) {
    std::string leaf, temporaryLeaf;
    Parent(temporary, temporaryLeaf);
    int dir = Parent(path, leaf);
    if (dir < 0 || ::renameat(dir, temporaryLeaf.c_str(), dir, leaf.c_str()) != 0)
        return std::strerror(errno);
    return "";
}

// libarchive leaves a directory that is there as it is, and one that it made
// on the way to earlier entries has its mode and times yet to come.
std::string DiskWriter::MakeDirectory(const std::string& path) {
    if (made_.MadeHere(path)) {
        FinishLater(path);
        return "";
    }
    made_.Note(path);
    return Make(path);
}

void DiskWriter::FinishLater(const std::string& path) {
    DirectoryFinish finish{
        path, static_cast<mode_t>(archive_entry_perm(entry_) & 0777 & ~umask_), false, {}};
    bool modified = archive_entry_mtime_is_set(entry_) != 0;
    bool accessed = archive_entry_atime_is_set(entry_) != 0;
    if (modified || accessed) {
        finish.Timed = true;
        finish.Times[0] = accessed
                              ? timespec{archive_entry_atime(entry_), archive_entry_atime_nsec(entry_)}
                              : timespec{0, UTIME_NOW};
        finish.Times[1] = modified
                              ? timespec{archive_entry_mtime(entry_), archive_entry_mtime_nsec(entry_)}
                              : timespec{0, UTIME_OMIT};
    }
    finishes_.push_back(finish);
}

std::string DiskWriter::MakeSymbolicLink(const std::string& path, const std::string&) {
    return Make(path);
}

std::string DiskWriter::MakeHardLink(const std::string& path, const std::string& joined) {
    archive_entry_set_hardlink(entry_, joined.c_str());
    return Make(path);
}

std::string DiskWriter::Make(const std::string& path) {
    made_.Note(ParentOf(path));
    archive_entry_set_pathname(entry_, path.c_str());
    archive_entry_set_size(entry_, 0);
    std::string error;
    if (Failed(archive_write_header(writer_, entry_))) error = Reworded(WriteError(writer_));
    else if (Failed(archive_write_finish_entry(writer_))) error = WriteError(writer_);
    if (error.empty()) placed_.insert(path);
    RenewWhenBroken();
    return error;
}

std::string DiskWriter::FreshName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof NameLetters - 2);
    for (;;) {
        std::string name = dir + ".PKUNZIP-";
        for (int i = 0; i < 8; ++i) name += NameLetters[pick(random_)];
        if (!Exists(name)) return name;
    }
}

std::string DiskWriter::CopyData() {
    const void* block = nullptr;
    std::size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        int status = archive_read_data_block(reader_, &block, &size, &offset);
        if (status == ARCHIVE_EOF) return "";
        if (status != ARCHIVE_OK) return ReadError(reader_);
        // A write that fails (a full disk) is only a warning to libarchive,
        // which would go on and leave a hole in the file.
        la_ssize_t written = archive_write_data_block(writer_, block, size, offset);
        if (Failed(written) || written < 0) return WriteError(writer_);
    }
}

std::string DiskWriter::WriteFile(const std::string& path) {
    made_.Note(ParentOf(path));
    std::string temporary = FreshName(path);
    archive_entry_set_pathname(entry_, temporary.c_str());
    long status = ARCHIVE_OK;
    pending_.Begin(slot_, temporary, [&] { status = archive_write_header(writer_, entry_); });
    std::string error;
    if (Failed(status)) {
        error = Reworded(WriteError(writer_));
    } else {
        error = CopyData();
        if (Failed(archive_write_finish_entry(writer_)) && error.empty()) error = WriteError(writer_);
    }
    if (error.empty()) error = Rename(temporary, path);
    if (!error.empty()) Remove(temporary);
    else placed_.insert(path);
    pending_.End(slot_);
    // The user never saw the temporary name; messages speak of the file.
    for (std::size_t at = error.find(temporary); at != std::string::npos;
         at = error.find(temporary, at + path.size()))
        error.replace(at, temporary.size(), path);
    archive_entry_set_pathname(entry_, path.c_str());
    RenewWhenBroken();
    return error;
}

// Those made on the way come after libarchive's own, so that of a directory
// listed twice the last entry wins.
void DiskWriter::Finish(Report& report) {
    if (archive_write_close(writer_) < ARCHIVE_WARN) report.Failure(".", WriteError(writer_));
    FinishDirectories(report);
    Renew();
}

// The deepest first; of one directory's entries the last.
void DiskWriter::FinishDirectories(Report& report) {
    if (finishes_.empty()) return;
    std::stable_sort(finishes_.begin(), finishes_.end(),
                     [](const DirectoryFinish& a, const DirectoryFinish& b) { return a.Path > b.Path; });
    for (const DirectoryFinish& finish : finishes_) {
        std::string error = handles_.Finish(finish);
        if (!error.empty()) report.Failure(finish.Path, error);
    }
    finishes_.clear();
}

}  // namespace pkunzip
