/*
 * Turns the command line into one run on one archive and an exit status. Run first settles the
 * archive's path, then branches: a view needs nothing more, a delete needs the names with list
 * files expanded, and the other actions also collect source files and pass them to WriteSources.
 * Each stage that fails ends the run through StoppedBecause.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "companions/pkzip/archive_listing.h"
#include "companions/pkzip/archive_update.h"
#include "companions/pkzip/entry_delete.h"
#include "companions/pkzip/interrupt.h"
#include "companions/pkzip/name_list.h"
#include "companions/pkzip/source_files.h"
#include "companions/pkzip/typed_names.h"
#include "companions/pkzip/zip_options.h"

namespace {
// The names of the command line with those of its list files in their place.
std::string ExpandLists(const TypedNames& names, const std::vector<std::string>& typed,
                        std::vector<std::string>& expanded) {
    NameExists exists = [&names](std::string_view name) { return names.ExistsAsSpelled(name); };
    for (const std::string& arg : typed) {
        std::string name(ListedName(arg, exists));
        if (name.empty()) continue;
        // A lone "@" is an ordinary name. "@FILES.LST" is replaced by the lines of FILES.LST,
        // which go straight to `expanded`: a line that starts with "@" is not opened as another
        // list.
        if (!name.starts_with('@') || name.size() == 1) {
            expanded.push_back(std::move(name));
            continue;
        }
        auto list = names.HostPathOf(name.substr(1));
        int error = list ? ReadNameList(*list, exists, expanded) : ENOENT;
        if (error != 0) return "cannot read the list " + name.substr(1) + ": " + std::strerror(error);
    }
    return {};
}

int Run(const ZipRequest& request) {
    TypedNames names;
    std::string archiveName = WithZipExtension(std::string(TrimmedName(request.Archive)));
    auto archivePath = names.HostPathOf(archiveName);
    // Built even when the path was not found, because StoppedBecause needs a target to report on.
    ZipTarget target{ArchiveFileAt(archivePath.value_or("")), archiveName};
    if (!archivePath) return StoppedBecause(target, "cannot find the directory of " + archiveName);
    if (request.Action == ZipAction::View) return ListArchive(target);
    std::vector<std::string> typed;
    if (std::string problem = ExpandLists(names, request.Names, typed); !problem.empty())
        return StoppedBecause(target, problem);
    if (request.Action == ZipAction::Delete) return DeleteEntries(target, typed);
    // Judged after the lists are expanded, so a list file with no names in it counts as no names
    // given. Update and freshen may go on without names; other actions stop below.
    bool fromEntries = typed.empty() &&
                       (request.Action == ZipAction::Update || request.Action == ZipAction::Freshen);
    if (typed.empty() && !fromEntries) return StoppedBecause(target, "nothing to zip: no names given");
    std::vector<SourceFile> sources;
    std::string problem = CollectSources(names, typed, request.Recurse, target.File, sources);
    if (!problem.empty()) return StoppedBecause(target, problem);
    // The copy carries the expanded names, so that later steps do not meet the "@" arguments
    // again.
    ZipRequest expandedRequest = request;
    expandedRequest.Names = typed;
    return WriteSources(expandedRequest, target, names, std::move(sources));
}
}  // namespace

int main(int argc, char** argv) {
    // Comes before all other work, so that a signal at any later point only sets the flag.
    CatchInterrupts();
    std::vector<std::string> args(argv + 1, argv + argc);
    auto request = ParseZipCommandLine(args);
    if (!request) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(ZipUsage.size()), ZipUsage.data());
        return ExitUsage;
    }
    return Run(*request);
}
