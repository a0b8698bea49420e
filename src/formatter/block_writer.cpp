/*
 * Gathers text in one block and writes it out when more no longer fits; the caller must Flush at
 * the end, or the last partly filled block is lost.
 */
#include "formatter/block_writer.h"

#include <cerrno>
#include <unistd.h>

int WriteFully(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t put = write(fd, data, size);
        if (put < 0 && errno == EINTR) continue;
        // A write that takes nothing becomes EIO, as retrying it could loop forever.
        if (put <= 0) return put < 0 ? errno : EIO;
        data += put;
        size -= static_cast<size_t>(put);
    }
    return 0;
}

BlockWriter::BlockWriter(int fd, size_t blockSize) : fd_(fd), block_(blockSize < 1 ? 1 : blockSize) {}

void BlockWriter::WriteAll(const char* data, size_t size) {
    ++blocks_;
    if (error_ == 0) error_ = WriteFully(fd_, data, size);
}

void BlockWriter::Flush() {
    if (used_ > 0) {
        WriteAll(block_.data(), used_);
        used_ = 0;
    }
}

void BlockWriter::PutLarge(std::string_view text) {
    const size_t room = block_.size() - used_;
    std::memcpy(block_.data() + used_, text.data(), room);
    used_ += room;
    text.remove_prefix(room);
    Flush();
    // With a block of 10 holding 7, a text of 15 fills 3 and the remaining 12 are written
    // directly.
    if (text.size() >= block_.size()) {
        WriteAll(text.data(), text.size());
        return;
    }
    std::memcpy(block_.data(), text.data(), text.size());
    used_ = text.size();
}
