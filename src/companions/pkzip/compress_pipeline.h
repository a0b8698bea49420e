#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ChunkDeflater;

// Reads and compresses the files to be zipped on several threads, a piece at
// a time, while the archive is written from the pieces in file order. Only a
// bounded number of pieces is ahead of the writer at any time. Small files go
// to a thread and back to the writer in batches: a hand-off for each would
// cost more than reading and deflating one of them.
class CompressPipeline {
public:
    struct Job {
        std::string HostPath;
        std::string Name;  // for messages
        std::uint64_t Size = 0;
    };
    struct Piece {
        std::vector<std::uint8_t> Bytes;  // deflate data, or the file's own bytes when storing
        std::uint32_t Crc = 0;            // of the file's bytes in this piece
        std::uint64_t Length = 0;         // file bytes in this piece
        bool Last = false;
        bool Stored = false;  // a whole file that deflating would grow: its own bytes
        std::string Problem;  // why the piece could not be made
        std::size_t Job = 0;
    };

    // `level` 0 stores. Jobs of size 0 are passed over; the writer asks for
    // the others in the order given.
    CompressPipeline(std::vector<Job> jobs, int level, unsigned threads);
    ~CompressPipeline();
    CompressPipeline(const CompressPipeline&) = delete;
    CompressPipeline& operator=(const CompressPipeline&) = delete;

    // The next piece of `job`, waiting for it; the writer must take the jobs'
    // pieces in order.
    Piece Next(std::size_t job);
    // Stops the threads; pieces not yet taken are dropped.
    void Cancel();

    static constexpr std::uint64_t PieceSize = 256 * 1024;
    // A batch of whole files holds at most this many bytes and files.
    static constexpr std::uint64_t BatchBytes = PieceSize;
    static constexpr std::size_t BatchFiles = 64;

private:
    // One piece of a file, or a whole file.
    struct Part {
        std::size_t Job;
        std::uint64_t Offset;
        std::uint64_t Length;
        bool Last;
    };
    // What a thread makes in one go: a piece of a large file, or whole small
    // files one after the other.
    struct Claim {
        std::uint64_t Sequence = 0;
        std::vector<Part> Parts;
    };
    struct Slot {
        std::uint64_t Sequence = 0;
        bool Ready = false;
        std::vector<Piece> Made;
    };
    void Work();
    void SkipEmptyJobs();
    Part NextPart();
    bool ClaimNext(Claim& claim);
    struct Worker;  // what a thread keeps from one piece to the next
    Piece Make(const Part& part, Worker& worker) const;
    Piece TakeFromBatch(std::size_t job);

    std::vector<Job> jobs_;
    int level_;
    std::mutex mutex_;
    std::condition_variable roomFreed_;
    std::condition_variable pieceReady_;
    std::vector<Slot> slots_;
    std::uint64_t taken_ = 0;    // pieces handed to the writer
    std::uint64_t claimed_ = 0;  // pieces given to a thread
    std::size_t nextJob_ = 0;    // where the claims have got to
    std::uint64_t nextOffset_ = 0;
    bool cancelled_ = false;
    // The writer's own: the batch it takes pieces from without the lock.
    std::vector<Piece> batch_;
    std::size_t batchNext_ = 0;
    std::vector<std::thread> threads_;
};
