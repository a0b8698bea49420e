#pragma once
#include <cstdint>
#include <span>
#include <vector>
#include <zlib.h>

// Deflates a file in pieces that can be compressed apart and joined: every
// piece but the last ends on a byte boundary without closing the stream, and
// each one may start from the tail of the piece before as its dictionary, so
// little is lost to the cut. A piece that would grow is written as stored
// blocks instead.
class ChunkDeflater {
public:
    explicit ChunkDeflater(int level);
    ~ChunkDeflater();
    ChunkDeflater(const ChunkDeflater&) = delete;
    ChunkDeflater& operator=(const ChunkDeflater&) = delete;

    // The raw deflate data of `data`, appended to `out`; false when zlib
    // refuses (out of memory).
    bool Compress(std::span<const std::uint8_t> dictionary, std::span<const std::uint8_t> data,
                  bool last, std::vector<std::uint8_t>& out);

    // How much of the data before a piece serves as its dictionary.
    static constexpr std::size_t DictionarySize = 32 * 1024;

private:
    z_stream* StreamFor(std::span<const std::uint8_t> dictionary, std::span<const std::uint8_t> data,
                        bool last);

    int level_;
    z_stream stream_{};
    bool ready_ = false;
    // For a whole file that fits a small window: setting up the large one
    // for each of many tiny files costs more than deflating them.
    z_stream small_{};
    bool smallReady_ = false;
};

// `data` as deflate blocks that store it unchanged.
void AppendStoredBlocks(std::span<const std::uint8_t> data, bool last, std::vector<std::uint8_t>& out);
