/*
 * Keeps one record per drive root, the hash of the content last written there, and tells whether
 * given content matches it. RecordWritten reads the store, swaps that root's record and replaces
 * the whole file; WrittenByThisUser reads the same store and looks for a match. Both read through
 * ParseTrustRecords, which undoes FormatTrustRecords.
 */
#include "tree/trust_store.h"

#include <algorithm>
#include <cerrno>

#include "platform/content_hash.h"
#include "platform/drive_map.h"
#include "platform/state_directory.h"
#include "tree/config_trust.h"

namespace {
constexpr std::string_view StoreName = "trusted-configs";
// Needs no special case when read back: '#' is no hash digit, so ReadRecord drops the line.
constexpr std::string_view Header =
    "# TROV.CFG files written by this user's trov: SHA-256, drive root\n";
constexpr std::size_t HashDigits = 64;

bool IsHash(std::string_view text) {
    return text.size() == HashDigits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// A record's line: the hash, one blank, an absolute root.
bool ReadRecord(std::string_view line, TrustRecord& record) {
    // The shortest record has 66 characters: 64 digits, the blank and one character of root. This
    // check also keeps root.front() below from being called on an empty view.
    if (line.size() < HashDigits + 2 || line[HashDigits] != ' ') return false;
    std::string_view hash = line.substr(0, HashDigits);
    std::string_view root = line.substr(HashDigits + 1);
    if (!IsHash(hash) || root.front() != '/') return false;
    record = {std::string(hash), std::string(root)};
    return true;
}

// The error goes out beside the records, so that a caller about to rewrite the store can tell an
// absent file from an unreadable one.
std::vector<TrustRecord> ReadStore(const FileSystem& files, const std::string& path, int& error) {
    std::string bytes;
    error = files.ReadSmallFile(path, bytes);
    return ParseTrustRecords(bytes);
}
}  // namespace

std::vector<TrustRecord> ParseTrustRecords(std::string_view bytes) {
    std::vector<TrustRecord> records;
    while (!bytes.empty()) {
        std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // A last line without a line feed is still read; taking all that remains then ends the
        // loop.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        TrustRecord record;
        if (ReadRecord(line, record)) records.push_back(std::move(record));
    }
    return records;
}

std::string FormatTrustRecords(const std::vector<TrustRecord>& records) {
    std::string bytes(Header);
    for (const TrustRecord& record : records) bytes += record.Hash + " " + record.DriveRoot + "\n";
    return bytes;
}

std::string TrustStorePath() {
    std::string dir = StateDirectory();
    return dir.empty() ? dir : HostPath::Join(dir, StoreName);
}

bool WrittenByThisUser(const FileSystem& files, const std::string& driveRoot, std::string_view content) {
    std::string path = TrustStorePath();
    if (path.empty() || !TrustedOwner(files, path)) return false;
    int error = 0;
    std::vector<TrustRecord> records = ReadStore(files, path, error);
    std::string hash = ContentHash(content);
    // Root and hash must match in the same record, so content recorded for one root does not count
    // in another.
    return std::any_of(records.begin(), records.end(), [&](const TrustRecord& record) {
        return record.DriveRoot == driveRoot && record.Hash == hash;
    });
}

// A root whose name would break the record's lines is not recorded, so its
// file is never trusted.
int RecordWritten(const FileSystem& files, const std::string& driveRoot, std::string_view content) {
    if (driveRoot.find('\n') != std::string::npos) return EINVAL;
    std::string path = TrustStorePath();
    if (path.empty()) return ENOENT;
    if (int error = MakeStateDirectory(HostPath::Parent(path))) return error;
    int error = 0;
    std::vector<TrustRecord> records = ReadStore(files, path, error);
    // ENOENT means that this is the first record. Any other error returns before the replacement,
    // which would lose the records of the other roots.
    if (error != 0 && error != ENOENT) return error;
    // Removing the root's old record first keeps one per root, so earlier content there no longer
    // matches.
    std::erase_if(records, [&](const TrustRecord& record) { return record.DriveRoot == driveRoot; });
    records.push_back({ContentHash(content), driveRoot});
    return files.ReplaceFile(path, FormatTrustRecords(records), FileSystem::WriteAccess::OwnerOnly);
}
