#include "companions/pkunzip/parallel_unzip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>

#include "companions/pkunzip/entry_extractor.h"
#include "companions/pkunzip/entry_order.h"
#include "companions/shared/printable.h"
#include "companions/pkunzip/target_directory.h"
#include "companions/pkunzip/zip_placer.h"
#include "companions/pkunzip/picked_entries.h"
#include "platform/file_descriptor.h"
#include "platform/processors.h"

namespace pkunzip {

namespace {

// Past this many threads each adds little, mostly waiting for the file system,
// and the rest of the machine is left to the user.
constexpr unsigned MostThreads = 8;
// A thread takes a whole directory at a time, the directory and the files in
// it: threads that make files in the same directory wait for each other on
// its lock. A directory of more entries than this is cut into pieces of
// about this many, or of a few for each thread when that is more, so that
// no thread is left with all of it.
constexpr std::size_t Batch = 256;
constexpr std::size_t BatchesPerThread = 4;
// Fewer files than this for each thread are not worth starting it.
constexpr std::size_t FilesPerThread = 32;
// A link's target is a path, never longer.
constexpr std::uint64_t LinkLimit = 4096;

// The process's umask is 0 while this lives; the user's is kept.
class UmaskCleared {
public:
    UmaskCleared() : kept_(::umask(0)) {}
    ~UmaskCleared() { ::umask(kept_); }
    UmaskCleared(const UmaskCleared&) = delete;
    UmaskCleared& operator=(const UmaskCleared&) = delete;
    mode_t Kept() const { return kept_; }

private:
    mode_t kept_;
};

enum TurnState : int { Waiting, Done, AskFirst };

// One entry's outcome, kept until the entries before it have spoken.
struct Turn {
    std::atomic<int> State{Waiting};
    Report Said{Report::Kept};
};

bool IsDirectory(const ZipItem& item) { return item.Facts.Type == EntryFacts::Kind::Directory; }

class ParallelRun {
public:
    ParallelRun(const Options& opts, const std::vector<ZipItem>& items, const ZipTarget& target,
                Report& report)
        : opts_(opts), items_(items), target_(target), report_(report),
          atTerminal_(::isatty(STDIN_FILENO) != 0), policy_(opts, atTerminal_), main_(target, pending_),
          turns_(new Turn[items.size()]) {}

    void Run(unsigned threads);

private:
    void Extract(std::size_t index, ReplacePolicy& policy, Report& report, ZipPlacer& placer);
    void Batches(unsigned threads);
    void Work(ZipPlacer& placer);
    void Speak();
    void Finish(const std::vector<const ZipPlacer*>& placers);

    const Options& opts_;
    const std::vector<ZipItem>& items_;
    const ZipTarget& target_;
    Report& report_;
    bool atTerminal_;
    ReplacePolicy policy_;
    PendingFiles pending_;
    ZipPlacer main_;
    std::unique_ptr<Turn[]> turns_;
    std::vector<std::size_t> batches_;  // where each batch of entries begins, and the end
    std::atomic<std::size_t> next_{0};  // the next batch to take
};

void ParallelRun::Extract(std::size_t index, ReplacePolicy& policy, Report& report, ZipPlacer& placer) {
    const ZipItem& item = items_[index];
    bool done = true;
    if (!item.Problem.empty()) {
        report.Failure(item.Facts.Name, item.Problem);
    } else {
        placer.Take(item);
        EntryExtractor extractor(opts_, policy, report, placer);
        done = extractor.Extract(item.Facts);
    }
    turns_[index].State.store(done ? Done : AskFirst, std::memory_order_release);
    turns_[index].State.notify_one();
}

std::string_view FolderOf(const ZipItem& item) {
    std::size_t slash = item.Facts.Name.rfind('/');
    return std::string_view(item.Facts.Name).substr(0, slash == std::string::npos ? 0 : slash);
}

// The entries of one directory, its own included, come together in the
// archive's order. A directory may be made on the way to a file before its
// entry comes; the entry then finds it and gives it its mode and times at
// the end all the same.
void ParallelRun::Batches(unsigned threads) {
    std::size_t most = std::max(Batch, items_.size() / (threads * BatchesPerThread));
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i == 0 || i - batches_.back() == most || FolderOf(items_[i]) != FolderOf(items_[i - 1]))
            batches_.push_back(i);
    }
    batches_.push_back(items_.size());
}

void ParallelRun::Work(ZipPlacer& placer) {
    ReplacePolicy policy(opts_, atTerminal_, ReplacePolicy::Deferring);
    for (std::size_t batch = next_++; batch + 1 < batches_.size(); batch = next_++) {
        for (std::size_t k = batches_[batch]; k < batches_[batch + 1]; ++k)
            Extract(k, policy, turns_[k].Said, placer);
    }
}

// What each entry said, in the archive's order; an entry that must ask the
// user is put in here, in its turn.
void ParallelRun::Speak() {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Turn& turn = turns_[i];
        int state = Waiting;
        while ((state = turn.State.load(std::memory_order_acquire)) == Waiting)
            turn.State.wait(Waiting, std::memory_order_acquire);
        if (state == AskFirst) Extract(i, policy_, report_, main_);
        else turn.Said.PassOn(report_);
    }
}

// Directories get their modes and times last, the deepest first.
void ParallelRun::Finish(const std::vector<const ZipPlacer*>& placers) {
    std::vector<DirectoryFinish> finishes;
    for (const ZipPlacer* placer : placers)
        finishes.insert(finishes.end(), placer->Finishes().begin(), placer->Finishes().end());
    std::stable_sort(finishes.begin(), finishes.end(),
                     [](const DirectoryFinish& a, const DirectoryFinish& b) { return a.Path > b.Path; });
    DirectoryHandles handles(target_.Root, 0);
    for (const DirectoryFinish& finish : finishes) {
        std::string error = handles.Finish(finish);
        if (!error.empty()) report_.Failure(finish.Path, error);
    }
}

void ParallelRun::Run(unsigned threads) {
    if (threads <= 1) {
        for (std::size_t i = 0; i < items_.size(); ++i) Extract(i, policy_, report_, main_);
        return Finish({&main_});
    }
    Batches(threads);
    std::vector<std::unique_ptr<ZipPlacer>> placers;
    std::vector<std::jthread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        try {
            placers.push_back(std::make_unique<ZipPlacer>(target_, pending_));
            workers.emplace_back([this, placer = placers.back().get()] { Work(*placer); });
        } catch (const std::system_error&) {
            break;  // as many as the system gives
        }
    }
    if (workers.empty()) Work(main_);
    Speak();
    workers.clear();
    std::vector<const ZipPlacer*> all = {&main_};
    for (const auto& placer : placers) all.push_back(placer.get());
    Finish(all);
}

unsigned ThreadsFor(const std::vector<ZipItem>& items) {
    std::size_t files = std::count_if(items.begin(), items.end(),
                                      [](const ZipItem& item) { return !IsDirectory(item); });
    std::size_t worth = std::max<std::size_t>(1, files / FilesPerThread);
    return static_cast<unsigned>(std::min<std::size_t>({::UsableProcessors(), MostThreads, worth}));
}

// A link's target is its data.
void ReadLinkTargets(std::vector<ZipItem>& items, ZipEntryData& data) {
    for (ZipItem& item : items) {
        if (item.Facts.Type != EntryFacts::Kind::SymbolicLink || !item.Problem.empty()) continue;
        if (item.Length > LinkLimit) {
            item.Problem = "refused, a link of more than " + std::to_string(LinkLimit) + " bytes";
            continue;
        }
        std::string target;
        item.Problem = data.Read(item, [&target](std::string_view block) {
            target += block;
            return std::string();
        });
        item.Facts.Link = target;
    }
}

// The picked entries, in the archive's order.
std::vector<ZipItem> Picked(std::vector<ZipItem>& items, const NameSelection& selection) {
    std::vector<ZipItem> picked;
    for (ZipItem& item : items)
        if (selection.Picks(item.Facts.Name)) picked.push_back(std::move(item));
    return picked;
}

}  // namespace

void ExtractZip(const Options& opts, const std::string& archivePath, const std::string& targetDir,
                zip_t* archive, Report& report) {
    std::optional<std::vector<ZipItem>> all = ReadZipItems(archive, archivePath, report);
    if (!all) return;
    NameSelection selection;
    PickEntries(opts, NamesOf(*all), selection, report);
    std::vector<ZipItem> items = Picked(*all, selection);
    ArchiveLock lock;
    ZipEntryData links(archive, lock);
    ReadLinkTargets(items, links);
    unsigned threads = ThreadsFor(items);
    if (!MayGoInAnyOrder(items, opts.JunkDirectories, targetDir, threads)) {
        threads = 1;
        for (ZipItem& item : items) item.FreshPlace = false;
        NoteNewDirectories(items, opts.JunkDirectories, targetDir);
    }
    if (!EnterTarget(targetDir, report)) return;
    std::fputs(("Archive:  " + Printable(archivePath) + "\n").c_str(), stdout);
    Descriptor root;
    root.Take(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.Get() < 0) return report.Failure(".", std::strerror(errno));
    UmaskCleared umask;
    ZipTarget target{root.Get(), archive, &lock, umask.Kept()};
    ParallelRun run(opts, items, target, report);
    run.Run(threads);
}

}  // namespace pkunzip
