/*
 * Decides which archive entries the typed names pick. The constructor brings both sides to one
 * spelling with ComparableName and collects the matching entries in a set; Picks then spells its
 * argument the same way and looks it up there.
 */
#include "companions/pkunzip/name_selection.h"

#include <strings.h>

namespace pkunzip {

namespace {

bool SameText(std::string_view a, std::string_view b, bool ignoreCase) {
    if (a.size() != b.size()) return false;
    return ignoreCase ? ::strncasecmp(a.data(), b.data(), a.size()) == 0 : a == b;
}

// The entry is the name itself or lies below it.
bool Covers(const std::string& name, const std::string& entry, bool ignoreCase) {
    // A typed "." or "/" has become empty by now and matches nothing, so it ends up among the
    // unmatched names.
    if (name.empty() || entry.size() < name.size()) return false;
    // The next character must be a slash: "doc" covers "doc/a" but not "docs".
    if (entry.size() > name.size() && entry[name.size()] != '/') return false;
    return SameText(std::string_view(entry).substr(0, name.size()), name, ignoreCase);
}

}  // namespace

// Empty and "." parts are dropped, so "./a//b/" gives "a/b"; ".." is kept as an ordinary part.
std::string ComparableName(std::string_view name) {
    std::string result;
    while (!name.empty()) {
        std::size_t slash = name.find('/');
        std::string_view part = name.substr(0, slash);
        if (!part.empty() && part != ".") {
            if (!result.empty()) result += '/';
            result += part;
        }
        if (slash == std::string_view::npos) break;
        name.remove_prefix(slash + 1);
    }
    return result;
}

NameSelection::NameSelection(const std::vector<std::string>& names,
                             const std::vector<std::string>& entryNames)
    : everything_(names.empty()) {
    if (everything_) return;
    std::vector<std::string> entries;
    for (const std::string& entry : entryNames) entries.push_back(ComparableName(entry));
    for (const std::string& typed : names) {
        std::string name = ComparableName(typed);
        bool found = false;
        // The second pass, ignoring case, runs only when the exact one found nothing: with entries
        // "A" and "a", typing "a" picks just "a".
        for (bool ignoreCase : {false, true}) {
            for (const std::string& entry : entries) {
                if (!Covers(name, entry, ignoreCase)) continue;
                picked_.insert(entry);
                found = true;
            }
            if (found) break;
        }
        if (!found) unmatched_.push_back(typed);
    }
}

bool NameSelection::Picks(std::string_view entryName) const {
    return everything_ || picked_.contains(ComparableName(entryName));
}

}  // namespace pkunzip
