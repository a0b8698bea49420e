#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/open_file.h"

// The viewer's 32 KB window on the file: two 16 KB halves that slide along
// it one half at a time. Half number j of the file always lives in slot j % 2,
// so a slide reads one half and moves no bytes. Offsets are file offsets.
class ViewBuffer {
public:
    static constexpr std::size_t HalfSize = 16384;
    static constexpr std::size_t Size = 2 * HalfSize;

    ViewBuffer() : bytes_(Size) {}

    // Opens the file for reading and reads its first 32 KB.
    int Open(const std::string& hostPath);
    void Close();
    bool IsOpen() const { return file_.IsOpen(); }
    // The open file, for reads that pass the window by.
    const OpenFile& File() const { return file_; }

    // Reads the first 32 KB again unless the window already starts there.
    void ReadStart();
    // File offset of the window's first byte; -1 before anything was read.
    std::int64_t Start() const { return start_; }
    // Bytes of the window that hold file data (32768 while it is full).
    std::size_t DataEnd() const { return dataEnd_; }

    // The bytes from `offset` to the end of its half, sliding the window
    // forward as needed; empty at the end of the data.
    std::string_view From(std::int64_t offset);
    // The bytes of one half that end just before `offset`, sliding the
    // window backward as needed; empty at the start of the file.
    std::string_view Before(std::int64_t offset);

private:
    bool Holds(std::int64_t offset) const {
        return start_ >= 0 && offset >= start_ && offset < start_ + static_cast<std::int64_t>(dataEnd_);
    }
    char* Slot(std::int64_t half) { return bytes_.data() + (half & 1) * HalfSize; }
    // Reads halves `half` and `half + 1` into the window.
    void Load(std::int64_t half);
    bool SlideForward();
    bool SlideBackward();
    std::string_view Segment(std::int64_t from, std::int64_t to);

    OpenFile file_;
    std::vector<char> bytes_;
    std::int64_t start_ = -1;
    std::size_t dataEnd_ = 0;
    // A read came back short: the file's data ends inside the window.
    bool ended_ = false;
};
