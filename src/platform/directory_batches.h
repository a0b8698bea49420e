#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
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

// Reads the next stretch of the open directory `fd` into `batch`, whose names
// get places from `first` on; `end` is set once the directory has no more.
// Returns 0 or an errno value.
int ReadNameBatch(int fd, std::size_t first, NameBatch& batch, bool& end);

// Reads every name of the open directory `fd` into `batches`, none empty.
// Returns 0 or an errno value, with the batches read until then.
int ReadAllNames(int fd, std::vector<NameBatch>& batches);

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
