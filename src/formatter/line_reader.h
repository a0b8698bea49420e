#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

constexpr size_t DefaultBlock = 128 * 1024;

// Reads text lines from a file through one fixed buffer, so a source of any
// size, or a line of any length, needs no more memory than the buffer.
// A line ends with a line feed; a carriage return right before it is dropped.
class LineReader {
public:
    explicit LineReader(int fd, size_t bufferSize = DefaultBlock);

    // The next piece of the current line; `last` is set on the piece that ends it.
    // At the end of the source the line is empty and last.
    std::string_view NextPiece(bool& last);

    // True when no byte is left; reads ahead to find out.
    bool AtEnd();

    // The first read error, 0 when there was none; an error ends the source.
    int Error() const { return error_; }

private:
    bool Fill();
    std::string_view Take(size_t length, size_t skip, bool& last, bool ended);

    int fd_;
    std::vector<char> buffer_;
    size_t begin_ = 0;
    size_t end_ = 0;
    bool eof_ = false;
    int error_ = 0;
};
