/*
 * Deletes the entries that the typed names select. Each name is brought to stored form and
 * compared with the archive's raw names, and the indexes found for all names are gathered in one
 * set before the first entry is marked. The marks reach the disk only in zip_close; each stop
 * after the archive is open goes through zip_discard, which drops them.
 */
#include "companions/pkzip/entry_delete.h"

#include <fnmatch.h>
#include <set>
#include <string_view>

#include "companions/pkzip/archive_open.h"
#include "companions/pkzip/interrupt.h"
#include "companions/shared/printable.h"

namespace {
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Folded(std::string_view text, bool ignoreCase) {
    std::string folded(text);
    if (ignoreCase)
        for (char& c : folded) c = Lower(c);
    return folded;
}

// A typed name in the form entries are stored in.
std::string AsStored(std::string typed) {
    // Backslashes go first, so that the steps below see one kind of separator: ".\DOCS\" becomes
    // "./DOCS/" and then "DOCS". A bare "/" comes to nothing and selects no entry.
    for (char& c : typed)
        if (c == '\\') c = '/';
    while (typed.starts_with("./")) typed.erase(0, 2);
    while (typed.starts_with('/')) typed.erase(0, 1);
    while (typed.ends_with('/')) typed.pop_back();
    return typed;
}

bool Matches(const std::string& entry, const std::string& wanted, bool ignoreCase) {
    std::string name = Folded(entry, ignoreCase);
    std::string want = Folded(wanted, ignoreCase);
    // Without FNM_PATHNAME a * also crosses slashes: "*.TXT" takes "DOCS/A.TXT" too.
    if (want.find_first_of("*?[") != std::string::npos)
        return ::fnmatch(want.c_str(), name.c_str(), 0) == 0;
    // The added slash keeps "DOC" from taking "DOCS/A.TXT", while "DOCS" takes both "DOCS/" and
    // what is below it.
    return name == want || name.starts_with(want + "/");
}

std::set<zip_uint64_t> EntriesNamed(zip_t* archive, const std::string& typed) {
    std::string wanted = AsStored(typed);
    std::set<zip_uint64_t> found;
    zip_int64_t count = zip_get_num_entries(archive, 0);
    // The round that ignores case runs only when the exact one found nothing, so "readme" leaves
    // "README" alone if both are stored.
    for (bool ignoreCase : {false, true}) {
        for (zip_int64_t i = 0; i < count && !wanted.empty(); ++i) {
            const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
            if (name != nullptr && Matches(name, wanted, ignoreCase))
                found.insert(static_cast<zip_uint64_t>(i));
        }
        if (!found.empty()) break;
    }
    return found;
}
}  // namespace

int DeleteEntries(const ZipTarget& target, const std::vector<std::string>& names) {
    if (names.empty()) return StoppedBecause(target, "nothing to delete");
    if (target.File.Exists && target.File.ReadOnly)
        return StoppedBecause(target, target.Name + " is read-only");
    std::string problem;
    zip_t* archive = OpenArchive(target.File, target.Name, 0, problem);
    if (archive == nullptr) return StoppedBecause(target, problem);
    std::set<zip_uint64_t> doomed;
    for (const std::string& name : names) {
        std::set<zip_uint64_t> found = EntriesNamed(archive, name);
        if (found.empty()) {
            zip_discard(archive);
            return StoppedBecause(target, name + " is not in " + target.Name);
        }
        doomed.insert(found.begin(), found.end());
    }
    for (zip_uint64_t index : doomed) {
        std::printf("deleting: %s\n", Printable(zip_get_name(archive, index, ZIP_FL_ENC_RAW)).c_str());
        zip_delete(archive, index);
    }
    // Entries marked as deleted still count here, and the set holds an index once even if two
    // names chose it. This has to be asked before zip_close, which frees the archive when it
    // succeeds.
    bool emptied = static_cast<zip_int64_t>(doomed.size()) == zip_get_num_entries(archive, 0);
    CancelOnInterrupt(archive);
    if (zip_close(archive) != 0) {
        problem = Interrupted() ? "interrupted" : ArchiveProblem(archive);
        zip_discard(archive);
        return StoppedBecause(target, problem);
    }
    if (emptied)
        std::printf("PKZIP: %s held nothing else and is removed\n", Printable(target.Name).c_str());
    return 0;
}
