/*
 * Plans which files go into the archive, attaches them to libzip as sources, and lets zip_close
 * pull their data out of a CompressPipeline. The plan, the list of indices and the pipeline's jobs
 * run in parallel: position i means the same file in all three, so none may be reordered alone.
 * Attaching writes nothing; the archive changes only in zip_close, and the exits between opening
 * and closing discard it instead. Sources to be moved are deleted last, after the close has
 * succeeded.
 */
#include "companions/pkzip/archive_update.h"

#include <algorithm>
#include <sys/stat.h>

#include "companions/pkzip/archive_open.h"
#include "companions/pkzip/compress_pipeline.h"
#include "companions/pkzip/entry_plan.h"
#include "companions/pkzip/entry_source.h"
#include "companions/pkzip/entry_time.h"
#include "companions/pkzip/interrupt.h"
#include "companions/pkzip/move_sources.h"
#include "companions/shared/printable.h"
#include "platform/processors.h"

namespace {
// Unix mode bits above, the DOS directory and read-only bits below.
zip_uint32_t ExternalAttributes(mode_t mode) {
    // A file with mode 0100644 gives 0x81A40000, the same file at 0444 gives 0x81240001, and a
    // directory at 040755 gives 0x41ED0010. Only the owner's write bit decides read-only.
    zip_uint32_t dos = (S_ISDIR(mode) ? 0x10 : 0) | ((mode & S_IWUSR) == 0 ? 0x01 : 0);
    return static_cast<zip_uint32_t>(mode & 0xffff) << 16 | dos;
}

// libzip writes the entries in the order of their index, and the pipeline
// must make them in that order: replaced entries keep their index, new ones
// follow the old in the order named.
std::vector<PlannedEntry> InArchiveOrder(zip_t* archive, std::vector<PlannedEntry> planned,
                                         std::vector<zip_int64_t>& indices) {
    // New entries get the numbers zip_file_add will give them, counting on from the present total.
    // With 5 entries and a plan of new a, replace 3, new b, replace 1, the indices are 5, 3, 6, 1,
    // sorted to 1, 3, 5, 6.
    zip_int64_t next = zip_get_num_entries(archive, 0);
    std::vector<std::pair<zip_int64_t, PlannedEntry>> ordered;
    ordered.reserve(planned.size());
    for (const PlannedEntry& entry : planned)
        ordered.push_back({entry.Replaces >= 0 ? entry.Replaces : next++, entry});
    std::stable_sort(ordered.begin(), ordered.end(), [](auto& a, auto& b) { return a.first < b.first; });
    planned.clear();
    indices.clear();
    indices.reserve(ordered.size());
    for (auto& [index, entry] : ordered) planned.push_back(entry), indices.push_back(index);
    return planned;
}

std::vector<CompressPipeline::Job> JobsOf(const std::vector<PlannedEntry>& planned) {
    std::vector<CompressPipeline::Job> jobs;
    jobs.reserve(planned.size());
    for (const PlannedEntry& entry : planned) {
        const SourceFile& source = *entry.Source;
        // Directories and empty files stay in the list with size 0. The pipeline makes no piece
        // for them, but leaving them out would shift the job numbers of the files after them.
        jobs.push_back({source.HostPath, source.StoredName, source.IsDirectory ? 0 : source.Size});
    }
    return jobs;
}

// One planned entry handed to libzip at the index it is expected at.
bool Attach(zip_t* archive, const PlannedEntry& entry, zip_int64_t expected, EntryData data,
            std::string& problem) {
    // Must be read before data is moved from in the next line.
    bool deflated = data.Deflated;
    zip_source_t* source = MakeEntrySource(archive, std::move(data));
    if (source == nullptr) return problem = ArchiveProblem(archive), false;
    const SourceFile& file = *entry.Source;
    zip_int64_t index = entry.Replaces;
    // A negative Replaces means a new entry. Both calls are brought to one result, the index or
    // -1, so a single check below serves them.
    if (index < 0) index = zip_file_add(archive, file.StoredName.c_str(), source, ZIP_FL_ENC_GUESS);
    else if (zip_file_replace(archive, static_cast<zip_uint64_t>(index), source, 0) != 0) index = -1;
    if (index < 0) {
        // libzip owns the source only once adding or replacing has succeeded. Past this point
        // freeing it here would free it twice.
        zip_source_free(source);
        return problem = "cannot add " + file.StoredName + ": " + ArchiveProblem(archive), false;
    }
    // zip_close asks for data by index while the pipeline hands it out by job, so a mismatch would
    // have the wrong file asked for. Better to stop before anything is written.
    if (index != expected)
        return problem = "internal error: " + file.StoredName + " is out of place", false;
    auto at = static_cast<zip_uint64_t>(index);
    // Data that is not deflated is marked as stored, since libzip would otherwise apply its
    // default method, which is deflate.
    if ((!deflated && zip_set_file_compression(archive, at, ZIP_CM_STORE, 0) != 0) ||
        !SetEntryTime(archive, at, file.ModifiedTime) ||
        zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX,
                                         ExternalAttributes(file.Mode)) != 0)
        return problem = "cannot add " + file.StoredName + ": " + ArchiveProblem(archive), false;
    return true;
}

bool AttachAll(zip_t* archive, const std::vector<PlannedEntry>& planned,
               const std::vector<zip_int64_t>& indices, CompressPipeline& pipeline, int level,
               std::string& problem) {
    for (std::size_t i = 0; i < planned.size(); ++i) {
        const SourceFile& file = *planned[i].Source;
        // Nothing is asked of the pipeline for these entries, which matches the size 0 jobs it
        // skips.
        bool hasData = !file.IsDirectory && file.Size > 0;
        // The entry keeps pointers to the pipeline and to problem, and i as its job number. They
        // are used during zip_close, long after this loop, so both must outlive the archive
        // handle.
        EntryData data{hasData ? &pipeline : nullptr,
                       i,
                       hasData && level > 0,
                       hasData ? file.Size : 0,
                       file.ModifiedTime,
                       planned[i].Replaces < 0 ? "adding" : "updating",
                       file.StoredName,
                       &problem};
        if (!Attach(archive, planned[i], indices[i], std::move(data), problem)) return false;
    }
    return true;
}

// Writes the planned entries and puts the new archive in place.
int WritePlanned(zip_t* archive, const ZipRequest& request, const ZipTarget& target,
                 const std::vector<PlannedEntry>& planned, const std::vector<zip_int64_t>& indices) {
    // The workers start here and compress while the entries are still being attached, until the
    // pipeline's ring of slots is full. The archive is closed or discarded on each path below
    // before the pipeline and problem go out of scope.
    CompressPipeline pipeline(JobsOf(planned), request.Level, UsableProcessors());
    std::string problem;
    // Ctrl-C is checked by hand here because the cancel callback is registered only afterwards.
    if (!AttachAll(archive, planned, indices, pipeline, request.Level, problem) || Interrupted()) {
        zip_discard(archive);
        return StoppedBecause(target, Interrupted() ? "interrupted" : problem);
    }
    CancelOnInterrupt(archive);
    // The entries' data is read and written inside this call. When it fails the handle is still
    // open and has to be discarded.
    if (zip_close(archive) != 0) {
        // A reason left in problem through an entry's pointer says more than libzip's own and is
        // kept. libzip's must be fetched before the discard destroys the handle.
        if (problem.empty()) problem = ArchiveProblem(archive);
        zip_discard(archive);
        // Wakes the waiting workers and joins them. The destructor calls Cancel again, which then
        // finds no thread left to join.
        pipeline.Cancel();
        return StoppedBecause(target, Interrupted() ? "interrupted" : problem);
    }
    return 0;
}
}  // namespace

int WriteSources(const ZipRequest& request, const ZipTarget& target, const TypedNames& names,
                 std::vector<SourceFile> sources) {
    if (target.File.Exists && target.File.ReadOnly)
        return StoppedBecause(target, target.Name + " is read-only");
    // Freeze-dried out of creation: Freshen only touches entries that exist, so a missing archive
    // is an error for it, while the other actions start a new one.
    int flags = request.Action == ZipAction::Freshen ? 0 : ZIP_CREATE;
    std::string problem;
    zip_t* archive = OpenArchive(target.File, target.Name, flags, problem);
    if (archive == nullptr) return StoppedBecause(target, problem);
    // With no names given the list passed in is replaced by the files the entries name, which is
    // why the archive has to be open first.
    if (request.Names.empty())
        sources = SourcesOfEntries(archive, target.File, names.WorkingDirectory());
    // An empty list is an error only when names were typed. Without names it goes on to an empty
    // plan and the message that all is up to date.
    if (sources.empty() && !request.Names.empty()) {
        zip_discard(archive);
        return StoppedBecause(target, "nothing to zip");
    }
    std::vector<zip_int64_t> indices;
    std::vector<PlannedEntry> planned = InArchiveOrder(
        archive, PlanEntries(archive, request.Action, sources), indices);
    if (planned.empty()) {
        zip_discard(archive);
        std::printf("PKZIP: %s is up to date\n", Printable(target.Name).c_str());
        return 0;
    }
    // Any failure returns before the move, so no source file is deleted unless the new archive is
    // in place.
    if (int status = WritePlanned(archive, request, target, planned, indices)) return status;
    if (!request.Move) return 0;
    return RemoveMovedSources(names.Files(), target.File.HostPath, planned, sources);
}
