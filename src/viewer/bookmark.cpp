/*
 * Turns a number of lines into the byte offset just after them. FindLineFeedInSlices is asked
 * first; when it gives nothing, the file is read from its start block by block, counting line
 * feeds. A file that cannot be opened gives 0.
 */
#include "viewer/bookmark.h"

#include <cstring>
#include <vector>

#include "platform/open_file.h"
#include "viewer/byte_scan.h"
#include "viewer/line_feed_slices.h"

namespace {
constexpr std::size_t CountBlock = 65536;
}  // namespace

std::int64_t BookmarkOffset(const std::string& hostPath, std::int64_t lines) {
    OpenFile file;
    if (file.Open(hostPath, OpenFile::Mode::Read) != 0) return 0;
    auto length = static_cast<std::int64_t>(file.Size());
    if (lines < 1) return length;
    if (auto after = FindLineFeedInSlices(file, 0, length, lines)) return *after;
    file.AdviseSequential();
    std::vector<char> block(CountBlock);
    std::int64_t offset = 0;
    for (;;) {
        std::size_t got = 0;
        if (file.ReadAt(static_cast<std::uint64_t>(offset), block.data(), block.size(), got) != 0 ||
            got == 0)
            return length;
        auto inBlock = static_cast<std::int64_t>(CountByte(block.data(), got, '\n'));
        // With 5 lines wanted and 3 line feeds here, 2 remain for the next block.
        if (inBlock < lines) {
            lines -= inBlock;
            offset += static_cast<std::int64_t>(got);
            continue;
        }
        // The block holds at least `lines` line feeds, so memchr cannot return null here.
        const char* at = block.data();
        for (std::int64_t n = 0; n < lines; ++n)
            at = static_cast<const char*>(std::memchr(at, '\n', got - (at - block.data()))) + 1;
        return offset + (at - block.data());
    }
}
