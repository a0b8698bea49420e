#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The names of a directory read straight from the kernel, a large stretch
// at a time, so that the lookups of the first names can start on other
// threads while the rest is still being read.

struct BatchName {
    const char* Name;    // points into the batch's bytes, ends with '\0'
    unsigned char Type;  // DT_REG, DT_DIR, DT_LNK, ... or DT_UNKNOWN
};

struct NameBatch {
    std::unique_ptr<char[]> Bytes;
    std::vector<BatchName> Names;  // without "." and ".."
    std::size_t First = 0;         // place of Names[0] in the directory's order
};

// Where a read of a directory has got to, for a read that covers only a
// stretch of it. A record's position is what the kernel takes back to go on
// from it; the read stops at the first record at `Until` or beyond.
struct ReadPlace {
    std::int64_t At = 0;  // the next record's position
    std::int64_t Until = INT64_MAX;
    bool Ordered = true;      // the positions never went back
    bool Stopped = false;     // a record at `Until` or beyond was met
    std::string FirstRecord;  // the first record met, "." and ".." too
    std::string StoppedAt;    // the record met at `Until` or beyond
};

// Reads the next stretch of the open directory `fd` into `batch`, whose names
// get places from `first` on; `end` is set once the directory has no more,
// or the read has got to `place->Until`. Returns 0 or an errno value.
int ReadNameBatch(int fd, std::size_t first, NameBatch& batch, bool& end, ReadPlace* place = nullptr);

// Reads every name of the open directory `fd` into `batches`, none empty, or
// those up to `place->Until`. Returns 0 or an errno value, with the batches
// read until then.
int ReadAllNames(int fd, std::vector<NameBatch>& batches, ReadPlace* place = nullptr);

// Batches handed from the thread that reads the directory to those that look
// the names up.
class BatchQueue {
public:
    void Push(NameBatch batch);
    // No batch comes after this.
    void Close();
    // The next batch, waiting for one; none once closed and drained.
    std::optional<NameBatch> Pop();
    // The next batch if one is waiting.
    std::optional<NameBatch> TryPop();
    // The batches waiting.
    std::size_t Size();

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<NameBatch> batches_;
    bool closed_ = false;
};
