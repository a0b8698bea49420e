#include "companions/pkzip/compress_pipeline.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "companions/pkzip/chunk_deflater.h"
#include "companions/pkzip/file_opener.h"

namespace {
CompressPipeline::Piece OutOfOrder() {
    CompressPipeline::Piece piece;
    piece.Problem = "internal error: the archive asked for the files out of order";
    return piece;
}

// A file that is not as long as it was when the names were gathered.
constexpr int Changed = -1;

// The bytes [offset, offset + length) of a file, all of them, or an errno.
// The piece that ends the file also checks that nothing was added since.
int ReadRange(FileOpener& files, const std::string& path, std::uint64_t offset, std::uint64_t length,
              std::uint64_t fileSize, std::vector<std::uint8_t>& bytes) {
    int fd = files.Open(path);
    if (fd < 0) return errno;
    bytes.resize(length);
    std::uint64_t done = 0;
    int error = 0;
    while (done < length && error == 0) {
        ssize_t got = ::pread(fd, bytes.data() + done, length - done, static_cast<off_t>(offset + done));
        if (got > 0) done += static_cast<std::uint64_t>(got);
        else if (got == 0) error = Changed;
        else if (errno != EINTR) error = errno;
    }
    struct stat info {};
    if (error == 0 && offset + length == fileSize && ::fstat(fd, &info) == 0 &&
        static_cast<std::uint64_t>(info.st_size) != fileSize)
        error = Changed;
    ::close(fd);
    return error;
}
}  // namespace

struct CompressPipeline::Worker {
    std::unique_ptr<ChunkDeflater> Deflater;  // none when storing
    std::vector<std::uint8_t> Input;
    FileOpener Files;
};

CompressPipeline::CompressPipeline(std::vector<Job> jobs, int level, unsigned threads)
    : jobs_(std::move(jobs)), level_(level) {
    threads = std::max(1u, threads);
    slots_.resize(threads * 8);
    std::uint64_t pieces = 0;
    for (const Job& job : jobs_) pieces += (job.Size + PieceSize - 1) / PieceSize;
    threads = static_cast<unsigned>(std::min<std::uint64_t>(threads, pieces));
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

CompressPipeline::~CompressPipeline() { Cancel(); }

void CompressPipeline::Cancel() {
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    roomFreed_.notify_all();
    pieceReady_.notify_all();
    for (std::thread& thread : threads_)
        if (thread.joinable()) thread.join();
}

void CompressPipeline::SkipEmptyJobs() {
    while (nextJob_ < jobs_.size() && jobs_[nextJob_].Size == 0) ++nextJob_;
}

// The next piece in file order; the lock is held and a job is left.
CompressPipeline::Part CompressPipeline::NextPart() {
    const Job& job = jobs_[nextJob_];
    std::uint64_t length = std::min(PieceSize, job.Size - nextOffset_);
    Part part{nextJob_, nextOffset_, length, nextOffset_ + length == job.Size};
    nextOffset_ += length;
    if (part.Last) ++nextJob_, nextOffset_ = 0;
    SkipEmptyJobs();
    return part;
}

// Claims are made in file order; a thread waits while the writer is a full
// ring of slots behind. A file of one piece takes the whole files after it
// along as long as they fit in a batch.
bool CompressPipeline::ClaimNext(Claim& claim) {
    std::unique_lock lock(mutex_);
    SkipEmptyJobs();
    roomFreed_.wait(lock, [this] {
        return cancelled_ || nextJob_ >= jobs_.size() || claimed_ < taken_ + slots_.size();
    });
    SkipEmptyJobs();
    if (cancelled_ || nextJob_ >= jobs_.size()) return false;
    claim.Sequence = claimed_++;
    claim.Parts.assign(1, NextPart());
    std::uint64_t bytes = claim.Parts.front().Length;
    bool whole = claim.Parts.front().Offset == 0 && claim.Parts.front().Last;
    while (whole && claim.Parts.size() < BatchFiles && nextJob_ < jobs_.size() &&
           jobs_[nextJob_].Size <= BatchBytes - bytes) {
        claim.Parts.push_back(NextPart());
        bytes += claim.Parts.back().Length;
    }
    Slot& slot = slots_[claim.Sequence % slots_.size()];
    slot.Sequence = claim.Sequence;
    slot.Ready = false;
    return true;
}

CompressPipeline::Piece CompressPipeline::Make(const Part& part, Worker& worker) const {
    ChunkDeflater* deflater = worker.Deflater.get();
    std::vector<std::uint8_t>& input = worker.Input;
    Piece piece;
    piece.Job = part.Job;
    piece.Length = part.Length;
    piece.Last = part.Last;
    const Job& job = jobs_[part.Job];
    std::uint64_t before = deflater ? std::min<std::uint64_t>(part.Offset, ChunkDeflater::DictionarySize)
                                    : 0;
    if (int error = ReadRange(worker.Files, job.HostPath, part.Offset - before, before + part.Length,
                              job.Size, input)) {
        piece.Problem = error == Changed ? job.Name + " changed while being zipped"
                                         : "cannot read " + job.Name + ": " + std::strerror(error);
        return piece;
    }
    std::span<const std::uint8_t> all(input);
    std::span<const std::uint8_t> data = all.subspan(before);
    piece.Crc = static_cast<std::uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
    if (deflater == nullptr) {
        piece.Bytes.assign(data.begin(), data.end());
    } else if (!deflater->Compress(all.first(before), data, part.Last, piece.Bytes)) {
        piece.Problem = "cannot compress " + job.Name + ": out of memory";
    } else if (part.Offset == 0 && part.Last && piece.Bytes.size() >= data.size()) {
        // Only a file of one piece can still change its method: the pieces
        // of a longer one are written before its end is known.
        piece.Bytes.assign(data.begin(), data.end());
        piece.Stored = true;
    }
    return piece;
}

void CompressPipeline::Work() {
    Worker worker;
    if (level_ > 0) worker.Deflater = std::make_unique<ChunkDeflater>(level_);
    Claim claim;
    while (ClaimNext(claim)) {
        std::vector<Piece> made;
        made.reserve(claim.Parts.size());
        for (const Part& part : claim.Parts) made.push_back(Make(part, worker));
        {
            std::lock_guard lock(mutex_);
            Slot& slot = slots_[claim.Sequence % slots_.size()];
            slot.Made = std::move(made);
            slot.Ready = true;
        }
        pieceReady_.notify_one();  // the writer is the only one waiting
    }
    // With nothing left to claim the thread waits for the end of the archive,
    // so that the threads end together when the writer is done with them.
    std::unique_lock lock(mutex_);
    roomFreed_.wait(lock, [this] { return cancelled_; });
}

CompressPipeline::Piece CompressPipeline::Next(std::size_t job) {
    if (batchNext_ < batch_.size()) return TakeFromBatch(job);
    std::unique_lock lock(mutex_);
    Slot& slot = slots_[taken_ % slots_.size()];
    bool nothingLeft = false;
    pieceReady_.wait(lock, [&] {
        SkipEmptyJobs();
        nothingLeft = taken_ >= claimed_ && nextJob_ >= jobs_.size();
        return cancelled_ || nothingLeft || (slot.Sequence == taken_ && slot.Ready);
    });
    Piece piece;
    if (cancelled_) {
        piece.Problem = "interrupted";
        return piece;
    }
    if (nothingLeft) return OutOfOrder();
    batch_ = std::move(slot.Made);
    batchNext_ = 0;
    slot.Ready = false;
    ++taken_;
    lock.unlock();
    roomFreed_.notify_one();  // one slot is free: one more claim may start
    return TakeFromBatch(job);
}

CompressPipeline::Piece CompressPipeline::TakeFromBatch(std::size_t job) {
    if (batch_[batchNext_].Job != job) return OutOfOrder();
    return std::move(batch_[batchNext_++]);
}
