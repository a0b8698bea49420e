/*
 * Cuts the bytes of a descriptor into lines within one buffer. Unread bytes lie between begin_ and
 * end_; NextPiece searches them, Fill appends behind them and Take hands them out. The returned
 * views point into the buffer, so use each before the next NextPiece or AtEnd call, which may
 * overwrite it.
 */
#include "formatter/line_reader.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

// With one byte, a held-back CR would fill the buffer and NextPiece would never advance.
LineReader::LineReader(int fd, size_t bufferSize) : fd_(fd), buffer_(bufferSize < 2 ? 2 : bufferSize) {}

// Needs free room behind end_: a read of zero bytes returns 0 and would pass for the end.
bool LineReader::Fill() {
    for (;;) {
        const ssize_t got = read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (got > 0) {
            end_ += static_cast<size_t>(got);
            return true;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error_ = errno;
        eof_ = true;
        return false;
    }
}

std::string_view LineReader::Take(size_t length, size_t skip, bool& last, bool ended) {
    const char* start = buffer_.data() + begin_;
    begin_ += length + skip;
    if (ended && length > 0 && start[length - 1] == '\r') --length;
    last = ended;
    return {start, length};
}

std::string_view LineReader::NextPiece(bool& last) {
    for (;;) {
        const size_t waiting = end_ - begin_;
        const void* found = waiting ? std::memchr(buffer_.data() + begin_, '\n', waiting) : nullptr;
        if (found != nullptr) {
            const size_t length = static_cast<size_t>(static_cast<const char*>(found) -
                                                      (buffer_.data() + begin_));
            return Take(length, 1, last, true);
        }
        if (eof_) return Take(waiting, 0, last, true);
        if (begin_ > 0) {
            std::memmove(buffer_.data(), buffer_.data() + begin_, waiting);
            begin_ = 0;
            end_ = waiting;
        }
        if (end_ < buffer_.size()) {
            Fill();
            continue;
        }
        // A full buffer without a line end: hand it out, but keep a final CR
        // back in case the line feed that makes it a line end comes next.
        const size_t keep = buffer_[end_ - 1] == '\r' ? 1 : 0;
        // With four bytes "abc\r" this returns "abc", not last; if "\n" follows, the next piece is
        // empty and last.
        return Take(waiting - keep, 0, last, false);
    }
}

bool LineReader::AtEnd() {
    if (begin_ < end_) return false;
    begin_ = end_ = 0;
    while (!eof_ && end_ == 0) Fill();
    return end_ == 0;
}
