/*
 * Compresses one piece of a file per call into raw deflate data that can be joined to its
 * neighbours. Compress picks a zlib stream, resets it, loads the dictionary, deflates in a single
 * call and falls back to stored blocks when the result is larger than those. Both streams live as
 * long as the object and are reused, so one deflater serves one thread at a time.
 */
#include "companions/pkzip/chunk_deflater.h"

#include <algorithm>

namespace {
// The length field of a stored block has 16 bits.
constexpr std::size_t MaxStoredBlock = 65535;
// A window of 4 KiB and a hash of 8K heads; zlib keeps the last 262 bytes
// of a window for looking ahead, so a file up to the rest finds every match
// the large window would find, and its symbols fit one block.
constexpr int SmallWindowBits = 12;
constexpr int SmallMemLevel = 6;
// 4096 - 262 = 3834 bytes.
constexpr std::size_t SmallInput = (std::size_t{1} << SmallWindowBits) - 262;

// Each block costs 5 bytes of header. 65,536 bytes need 2 blocks and 65,546 bytes; no data still
// needs one block, 5 bytes.
std::size_t StoredSize(std::size_t length) {
    std::size_t blocks = std::max<std::size_t>(1, (length + MaxStoredBlock - 1) / MaxStoredBlock);
    return length + 5 * blocks;
}
}  // namespace

ChunkDeflater::ChunkDeflater(int level) : level_(level) {
    // Negative window bits ask zlib for raw deflate, without its header and checksum. A failure
    // shows up later, as false from Compress.
    ready_ = deflateInit2(&stream_, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
}

ChunkDeflater::~ChunkDeflater() {
    if (ready_) deflateEnd(&stream_);
    if (smallReady_) deflateEnd(&small_);
}

z_stream* ChunkDeflater::StreamFor(std::span<const std::uint8_t> dictionary,
                                   std::span<const std::uint8_t> data, bool last) {
    // The small stream is only for a whole file: a dictionary of up to 32 KiB would not fit its
    // window.
    if (!dictionary.empty() || !last || data.size() > SmallInput) return ready_ ? &stream_ : nullptr;
    if (!smallReady_)
        smallReady_ = deflateInit2(&small_, level_, Z_DEFLATED, -SmallWindowBits, SmallMemLevel,
                                   Z_DEFAULT_STRATEGY) == Z_OK;
    return smallReady_ ? &small_ : nullptr;
}

bool ChunkDeflater::Compress(std::span<const std::uint8_t> dictionary,
                             std::span<const std::uint8_t> data, bool last,
                             std::vector<std::uint8_t>& out) {
    z_stream* stream = StreamFor(dictionary, data, last);
    // The reset forgets the previous piece but keeps the memory. It has to come before the
    // dictionary, which it would wipe.
    if (stream == nullptr || deflateReset(stream) != Z_OK) return false;
    if (!dictionary.empty() &&
        deflateSetDictionary(stream, dictionary.data(), static_cast<uInt>(dictionary.size())) != Z_OK)
        return false;
    std::size_t start = out.size();
    // Room for the worst case and the flush marker, so one call does it all.
    std::size_t room = deflateBound(stream, static_cast<uLong>(data.size())) + 16;
    out.resize(start + room);
    stream->next_in = const_cast<Bytef*>(data.data());
    stream->avail_in = static_cast<uInt>(data.size());
    stream->next_out = out.data() + start;
    stream->avail_out = static_cast<uInt>(room);
    // Z_SYNC_FLUSH ends the piece on a byte boundary with the stream still open; Z_FINISH closes
    // it.
    int result = deflate(stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    // After a sync flush a full output buffer could mean that more is waiting, so some room must
    // be left over.
    bool complete = last ? result == Z_STREAM_END : result == Z_OK && stream->avail_out > 0;
    if (!complete || stream->avail_in != 0) return false;
    std::size_t produced = room - stream->avail_out;
    out.resize(start + produced);
    // The swap does not disturb the next piece, whose dictionary is the file's own bytes and not
    // this output.
    if (produced > StoredSize(data.size())) {
        out.resize(start);
        AppendStoredBlocks(data, last, out);
    }
    return true;
}

void AppendStoredBlocks(std::span<const std::uint8_t> data, bool last, std::vector<std::uint8_t>& out) {
    std::size_t done = 0;
    // Runs once even without data, so an empty last piece still closes the stream.
    do {
        std::size_t length = std::min(MaxStoredBlock, data.size() - done);
        bool final = last && done + length == data.size();
        // The lowest bit marks the final block and the zero bits after it the stored type. This
        // works as a whole byte because pieces start on a byte boundary.
        out.push_back(final ? 1 : 0);
        // Length, then its complement, low byte first: 300 is written as 2C 01 D3 FE.
        out.push_back(static_cast<std::uint8_t>(length & 0xff));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(~length & 0xff));
        out.push_back(static_cast<std::uint8_t>((~length >> 8) & 0xff));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(done),
                   data.begin() + static_cast<std::ptrdiff_t>(done + length));
        done += length;
    } while (done < data.size());
}
