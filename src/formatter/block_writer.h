#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "formatter/line_reader.h"

// Writes all of `data`, resuming after interruptions and short writes; 0, or
// the error number of the write that failed.
int WriteFully(int fd, const char* data, size_t size);

// Collects output in one large block and writes it with one system call when
// the block is full. After the first failed write it drops everything and
// keeps the error number.
class BlockWriter {
public:
    explicit BlockWriter(int fd, size_t blockSize = DefaultBlock);

    void Put(std::string_view text) {
        if (text.size() <= block_.size() - used_) {
            if (text.empty()) {
                return;  // an empty view may have no data pointer at all
            }
            std::memcpy(block_.data() + used_, text.data(), text.size());
            used_ += text.size();
        } else {
            PutLarge(text);
        }
    }
    void PutLine(std::string_view text) {
        Put(text);
        Put("\r\n");
    }
    void Flush();

    int Error() const { return error_; }
    // How many blocks went to the file so far; callers use it to pace work
    // that should happen once per block rather than once per line.
    uint64_t Blocks() const { return blocks_; }

private:
    void PutLarge(std::string_view text);
    void WriteAll(const char* data, size_t size);

    int fd_;
    std::vector<char> block_;
    size_t used_ = 0;
    int error_ = 0;
    uint64_t blocks_ = 0;
};
