/*
 * Works out which files go into an archive and which old entry each one replaces. PlanEntries maps
 * the archive's raw names to indexes once, then lets WantsEntry decide for each source by the
 * action and the two times. SourcesOfEntries goes the other way, from entry names to the files on
 * disk that bear them.
 */
#include "companions/pkzip/entry_plan.h"

#include <cstdint>
#include <sys/stat.h>
#include <unordered_map>

#include "companions/pkzip/entry_time.h"
#include "platform/drive_map.h"

namespace {
// Packs the fields from year down to half seconds, so that comparing two results as numbers
// compares the times. 1 January 1980, 00:00 gives 1 << 21 | 1 << 16 = 2162688; earlier years give
// 0 and so sort below every real DOS time.
std::uint32_t DosTime(std::time_t time) {
    struct tm local {};
    if (localtime_r(&time, &local) == nullptr || local.tm_year < 80) return 0;
    return static_cast<std::uint32_t>((local.tm_year - 80) << 25 | (local.tm_mon + 1) << 21 |
                                      local.tm_mday << 16 | local.tm_hour << 11 | local.tm_min << 5 |
                                      local.tm_sec / 2);
}

bool WantsEntry(ZipAction action, zip_int64_t existing, const SourceFile& source, zip_t* archive) {
    // A negative index means the archive has no such entry: add and update take the file, freshen
    // passes it over.
    if (existing < 0) return action != ZipAction::Freshen;
    if (source.IsDirectory) return false;
    if (action == ZipAction::Add) return true;
    auto entry = EntryTimeOf(archive, static_cast<zip_uint64_t>(existing));
    // An entry whose time cannot be read is replaced rather than taken as current.
    if (!entry) return true;
    if (entry->Exact) return source.ModifiedTime > entry->Seconds;
    // Both sides are cut to DOS precision. A file changed at 12:00:05 has an entry time of
    // 12:00:04, and comparing plain seconds would find it newer on every run.
    return IsNewerThanEntry(source.ModifiedTime, entry->Seconds);
}

// Names that would land outside the working directory are never looked for.
bool IsPlainRelative(const std::string& name) {
    // A slash at the end marks a directory entry, which has no file to read.
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    for (const auto& part : DosPath::Components(name))
        if (part == "..") return false;
    return name.find('\\') == std::string::npos;
}

// Names as the host's bytes: libzip's own lookup goes by its guess at the
// encoding, which reads a name that is not UTF-8 as code page 437 and never
// finds it again. The first entry of a name is the one that counts.
std::unordered_map<std::string, zip_int64_t> EntriesByName(zip_t* archive) {
    std::unordered_map<std::string, zip_int64_t> entries;
    zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW))
            entries.try_emplace(name, i);
    return entries;
}
}  // namespace

bool IsNewerThanEntry(std::time_t file, std::time_t entry) { return DosTime(file) > DosTime(entry); }

std::vector<PlannedEntry> PlanEntries(zip_t* archive, ZipAction action,
                                      const std::vector<SourceFile>& sources) {
    std::unordered_map<std::string, zip_int64_t> entries = EntriesByName(archive);
    std::vector<PlannedEntry> planned;
    for (const SourceFile& source : sources) {
        auto found = entries.find(source.StoredName);
        zip_int64_t existing = found == entries.end() ? -1 : found->second;
        // The plan points into `sources`, so that vector must outlive it and must not be resized
        // meanwhile.
        if (WantsEntry(action, existing, source, archive)) planned.push_back({&source, existing});
    }
    return planned;
}

std::vector<SourceFile> SourcesOfEntries(zip_t* archive, const ArchiveFile& file,
                                         const std::string& workingDirectory) {
    std::vector<SourceFile> sources;
    zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (name == nullptr || !IsPlainRelative(name)) continue;
        std::string path = HostPath::Join(workingDirectory, name);
        struct stat info {};
        // stat follows symbolic links, so a link to a regular file counts as one. An entry whose
        // file is gone is skipped without a message.
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || file.IsSameFile(info))
            continue;
        sources.push_back(
            {path, name, false, static_cast<std::uint64_t>(info.st_size), info.st_mtime, info.st_mode});
    }
    return sources;
}
