#include "companions/pkunzip/entry_extractor.h"

#include "companions/pkunzip/entry_path.h"

namespace pkunzip {

using Kind = EntryFacts::Kind;

EntryExtractor::EntryExtractor(const Options& opts, ReplacePolicy& policy, Report& report,
                               Placer& placer)
    : opts_(opts), policy_(policy), report_(report), placer_(placer) {}

bool EntryExtractor::Extract(const EntryFacts& entry) {
    Placement place = PlaceEntry(entry.Name, opts_.JunkDirectories);
    if (!place.Refusal.empty()) {
        report_.Failure(entry.Name, place.Refusal);
        return true;
    }
    if (place.Path.empty()) return true;
    Place done = Place::Clear;
    switch (entry.Type) {
    case Kind::Directory: done = Directory(entry, place.Path); break;
    case Kind::File: done = File(entry, place.Path); break;
    case Kind::SymbolicLink: done = SymbolicLink(entry, place.Path); break;
    case Kind::HardLink: done = HardLink(entry, place.Path); break;
    case Kind::Device: report_.Failure(entry.Name, "refused, a device"); break;
    case Kind::Special: report_.Failure(entry.Name, "refused, a special file"); break;
    }
    return done != Place::AskFirst;
}

EntryExtractor::Place EntryExtractor::ClearPlace(const EntryFacts& entry, const std::string& path) {
    std::optional<struct stat> there = placer_.Existing(path);
    if (!there) return Place::Clear;
    if (S_ISDIR(there->st_mode)) {
        if (entry.Type == Kind::Directory) return Place::Clear;
        report_.Failure(path, "not extracted, a directory of that name is in the way");
        return Place::Taken;
    }
    if (Place place = MayReplace(entry, path, there->st_mtime); place != Place::Clear) return place;
    // A file goes in beside the old one and takes its name at the end.
    if (entry.Type == Kind::File) return Place::Clear;
    std::string error = placer_.Remove(path);
    if (error.empty()) return Place::Clear;
    report_.Failure(path, "cannot replace it: " + error);
    return Place::Taken;
}

// A name the archive holds more than once: the last entry wins, as with
// unzip -o, since nothing of the user's was there.
EntryExtractor::Place EntryExtractor::MayReplace(const EntryFacts& entry, const std::string& path,
                                                 std::time_t existingTime) {
    if (placer_.PlacedHere(path)) {
        report_.Notice(path, "replaces the entry of the same name before it");
        return Place::Clear;
    }
    switch (policy_.MayReplace(path, entry.Modified, existingTime, report_)) {
    case ReplacePolicy::Answer::AskFirst: return Place::AskFirst;
    case ReplacePolicy::Answer::Keep: return Place::Taken;
    case ReplacePolicy::Answer::Replace: break;
    }
    return Place::Clear;
}

EntryExtractor::Place EntryExtractor::Directory(const EntryFacts& entry, const std::string& path) {
    if (opts_.JunkDirectories) return Place::Clear;
    Place place = ClearPlace(entry, path);
    if (place != Place::Clear) return place;
    report_.Progress("creating", path + "/");
    std::string error = placer_.MakeDirectory(path);
    if (!error.empty()) report_.Failure(path, error);
    return Place::Clear;
}

EntryExtractor::Place EntryExtractor::File(const EntryFacts& entry, const std::string& path) {
    Place place = ClearPlace(entry, path);
    if (place != Place::Clear) return place;
    report_.Progress(entry.Deflated ? "inflating" : "extracting", path);
    std::string error = placer_.WriteFile(path);
    if (error.starts_with("refused")) report_.Failure(path, error);
    else if (!error.empty()) report_.Failure(path, error + ", not extracted");
    return Place::Clear;
}

EntryExtractor::Place EntryExtractor::SymbolicLink(const EntryFacts& entry, const std::string& path) {
    std::string refusal = LinkRefusal(path, entry.Link);
    if (!refusal.empty()) {
        report_.Failure(path, refusal + " (" + entry.Link + ")");
        return Place::Clear;
    }
    Place place = ClearPlace(entry, path);
    if (place != Place::Clear) return place;
    report_.Progress("linking", path, " -> " + entry.Link);
    std::string error = placer_.MakeSymbolicLink(path, entry.Link);
    if (!error.empty()) report_.Failure(path, error);
    return Place::Clear;
}

// A hard link joins regular files in the target only: a link to a symbolic
// link would carry that link's way out along with it.
EntryExtractor::Place EntryExtractor::HardLink(const EntryFacts& entry, const std::string& path) {
    Placement joined = PlaceEntry(entry.Link, opts_.JunkDirectories);
    if (!joined.Refusal.empty() || joined.Path.empty()) {
        report_.Failure(path, "refused, the hard link leads out of the target");
        return Place::Clear;
    }
    if (joined.Path == path) return Place::Clear;  // already there, as itself
    std::optional<struct stat> there = placer_.Existing(joined.Path);
    if (!there || !S_ISREG(there->st_mode)) {
        report_.Failure(path, "not linked, " + joined.Path + " is no extracted file");
        return Place::Clear;
    }
    Place place = ClearPlace(entry, path);
    if (place != Place::Clear) return place;
    report_.Progress("linking", path, " => " + joined.Path);
    std::string error = placer_.MakeHardLink(path, joined.Path);
    if (!error.empty()) report_.Failure(path, error);
    return Place::Clear;
}

}  // namespace pkunzip
