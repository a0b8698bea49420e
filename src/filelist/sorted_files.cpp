#include "filelist/sorted_files.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "filelist/entry_format.h"
#include "filelist/merge_split.h"
#include "platform/ascii_case.h"
#include "platform/side_by_side.h"

namespace {

// Files sort by their 12-character upper-case shown names, byte by byte, and
// equal shown names by their real names. The key holds the shown name and the
// first bytes of the real name as big-endian words, so that nearly every
// comparison is a few integer ones; only real names that agree in all those
// bytes are compared whole. A short real name is padded with zero bytes,
// which no name holds, so it still sorts before every longer one it begins.
constexpr std::size_t ShownBytes = 12;
constexpr std::size_t RealBytes = 28;
using SortKey = std::array<std::uint64_t, (ShownBytes + RealBytes) / 8>;

SortKey KeyOf(const std::string& displayName, const std::string& realName) {
    std::array<unsigned char, ShownBytes + RealBytes> bytes{};
    std::fill_n(bytes.begin(), ShownBytes, ' ');
    std::size_t shown = std::min(displayName.size(), ShownBytes);
    for (std::size_t i = 0; i < shown; ++i)
        bytes[i] = static_cast<unsigned char>(AsciiUpper(displayName[i]));
    std::memcpy(bytes.data() + ShownBytes, realName.data(), std::min(realName.size(), RealBytes));
    SortKey key{};
    for (std::size_t w = 0; w < key.size(); ++w) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + 8 * w, sizeof word);
        key[w] = std::endian::native == std::endian::little ? __builtin_bswap64(word) : word;
    }
    return key;
}

// What a listing thread made of one file.
struct ShownFile {
    SortKey Key;
    FileEntry Entry;
};

struct SortedFile {
    SortKey Key;
    ShownFile* File;
};

// Below zero when a sorts first, zero for equal keys.
int CompareKeys(const SortKey& a, const SortKey& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}

// A thread's files as they come, in blocks that are never moved: a vector
// grown by doubling would copy them again and again, and touch twice the
// memory, whose first use costs the kernel as much as the sort. Each block
// is twice the last, so a big directory takes few of them: every new one
// changes the address space, which the faults of all threads wait for.
class FileBlocks {
public:
    void Add(ShownFile file) {
        if (blocks_.empty() || blocks_.back().size() == blocks_.back().capacity()) {
            std::size_t files = blocks_.empty() ? FirstBlock
                                                : std::min(2 * blocks_.back().size(), LastBlock);
            blocks_.emplace_back().reserve(files);
        }
        blocks_.back().push_back(std::move(file));
        ++count_;
    }
    std::size_t Count() const { return count_; }
    std::vector<std::vector<ShownFile>>& Blocks() { return blocks_; }

private:
    static constexpr std::size_t FirstBlock = 1024, LastBlock = 65536;
    std::vector<std::vector<ShownFile>> blocks_;
    std::size_t count_ = 0;
};

// Each listing thread's files and their totals, on cache lines of their own.
// Once its last file is in, the thread sorts its share's keys; the entries
// stay in their blocks until the merge moves each, once, into the list.
struct alignas(64) ThreadShare {
    FileBlocks Files;
    std::vector<SortedFile> Keys;  // sorted
    FileTotals Totals;

    FileEntry& Entry(std::size_t i) const { return Keys[i].File->Entry; }
    bool Before(std::size_t i, const ThreadShare& other, std::size_t j) const {
        int order = CompareKeys(Keys[i].Key, other.Keys[j].Key);
        return order != 0 ? order < 0 : Entry(i).RealName < other.Entry(j).RealName;
    }
};

void AddFile(ThreadShare& share, DirectoryEntry& e) {
    if (e.IsDirectory) return;
    SortKey key = KeyOf(e.DisplayName, e.RealName);
    std::size_t shownHash = ShownHashOf(e.RealName);
    share.Files.Add({key, {std::move(e.RealName), e.Details, false, false, shownHash}});
    share.Totals.Bytes += e.Details.Size;
    share.Totals.OnDisk += OnDiskSize(e.Details.Size);
}

void Sort(ThreadShare& share) {
    std::vector<SortedFile> sorted;
    sorted.reserve(share.Files.Count());
    for (std::vector<ShownFile>& block : share.Files.Blocks())
        for (ShownFile& file : block) sorted.push_back({file.Key, &file});
    std::sort(sorted.begin(), sorted.end(), [](const SortedFile& a, const SortedFile& b) {
        int order = CompareKeys(a.Key, b.Key);
        return order != 0 ? order < 0 : a.File->Entry.RealName < b.File->Entry.RealName;
    });
    share.Keys = std::move(sorted);
}

// Below this many files one thread merges faster than several start.
constexpr std::size_t BigMerge = 4096;

std::size_t FileCountOf(const std::vector<ThreadShare>& shares) {
    std::size_t count = 0;
    for (const ThreadShare& share : shares) count += share.Keys.size();
    return count;
}

constexpr std::size_t PrefetchAhead = 8;

// The entries of the runs' stretches [from, to), merged, moved to `out` on.
template <class Out>
void MergeStretch(const std::vector<ThreadShare*>& runs, std::vector<std::size_t> from,
                  const std::vector<std::size_t>& to, Out out) {
    std::vector<std::size_t> open;
    for (std::size_t r = 0; r < runs.size(); ++r)
        if (from[r] < to[r]) open.push_back(r);
    while (!open.empty()) {
        std::size_t first = 0;
        for (std::size_t i = 1; i < open.size(); ++i)
            if (runs[open[i]]->Before(from[open[i]], *runs[open[first]], from[open[first]])) first = i;
        std::size_t r = open[first];
        // The entries lie where their threads made them, in no order: asking
        // for the next ones early hides most of the wait for memory.
        if (from[r] + PrefetchAhead < to[r])
            __builtin_prefetch(runs[r]->Keys[from[r] + PrefetchAhead].File);
        *out++ = std::move(runs[r]->Entry(from[r]));
        if (++from[r] == to[r]) open.erase(open.begin() + static_cast<long>(first));
    }
}

// A big list is merged on as many threads as there are processors, each
// writing its own stretch of it, cut where a share of the files ends: the
// 100,000 moves are a few milliseconds that nothing else overlaps.
void MergeInto(std::vector<ThreadShare>& shares, std::vector<FileEntry>& list) {
    std::vector<ThreadShare*> runs;
    for (ThreadShare& share : shares)
        if (!share.Keys.empty()) runs.push_back(&share);
    std::size_t files = FileCountOf(shares), base = list.size();
    std::vector<std::size_t> lengths;
    for (ThreadShare* run : runs) lengths.push_back(run->Keys.size());
    std::size_t parts = files < BigMerge ? 1 : FileSystem::ListingThreads();
    list.reserve(base + files);
    if (parts == 1)
        return MergeStretch(runs, std::vector<std::size_t>(runs.size(), 0), lengths,
                            std::back_inserter(list));
    list.resize(base + files);
    auto before = [&runs](std::size_t r, std::size_t i, std::size_t s, std::size_t j) {
        return runs[r]->Before(i, *runs[s], j);
    };
    std::vector<std::vector<std::size_t>> cuts{std::vector<std::size_t>(runs.size(), 0)};
    for (std::size_t p = 1; p < parts; ++p) cuts.push_back(MergeCut(lengths, p * files / parts, before));
    cuts.push_back(lengths);
    auto merge = [&](std::size_t p) {
        MergeStretch(runs, cuts[p], cuts[p + 1], list.data() + base + p * files / parts);
    };
    SideBySide helpers(static_cast<unsigned>(parts), merge);
    merge(0);
    helpers.Join();
}

}  // namespace

// Entries are formatted, keyed and sorted on the threads that look the files
// up; their shares are merged after.
int ReadSortedFiles(const FileSystem& files, const std::string& hostDir, std::vector<FileEntry>& list,
                    FileTotals& totals) {
    std::vector<ThreadShare> shares(FileSystem::MaxListingThreads);
    int error = files.ListDirectory(
        hostDir,
        [&shares](unsigned thread, std::size_t, DirectoryEntry& e) { AddFile(shares[thread], e); },
        [&shares](unsigned thread) { Sort(shares[thread]); });
    if (error != 0) return error;
    MergeInto(shares, list);
    for (const ThreadShare& share : shares) {
        totals.Bytes += share.Totals.Bytes;
        totals.OnDisk += share.Totals.OnDisk;
    }
    return 0;
}
