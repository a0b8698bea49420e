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
// bounded number of pieces is ahead of the writer at any time.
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

private:
    struct Slot {
        std::uint64_t Sequence = 0;
        bool Ready = false;
        std::size_t Job = 0;
        Piece Made;
    };
    struct Claim {
        std::uint64_t Sequence;
        std::size_t Job;
        std::uint64_t Offset;
        std::uint64_t Length;
        bool Last;
    };
    void Work();
    void SkipEmptyJobs();
    bool ClaimNext(Claim& claim);
    Piece Make(const Claim& claim, ChunkDeflater* deflater) const;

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
    std::vector<std::thread> threads_;
};
