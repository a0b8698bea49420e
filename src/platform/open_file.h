#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// One open host file, closed when the value goes. Failures are errno values.
class OpenFile {
public:
    enum class Mode { Read, ReadWrite };

    OpenFile() = default;
    ~OpenFile();
    OpenFile(OpenFile&& other) noexcept;
    OpenFile& operator=(OpenFile&& other) noexcept;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    // Opens a regular file only: a directory, fifo or device gives ENOENT,
    // so nothing ever blocks on opening or reading it. A file whose owner
    // may not write it is not opened for writing (EACCES), also for root.
    int Open(const std::string& hostPath, Mode mode);
    bool IsOpen() const { return fd_ >= 0; }
    std::uint64_t Size() const;
    // Reads up to `count` bytes at `offset`; `got` is 0 at the end of the file.
    int ReadAt(std::uint64_t offset, void* buffer, std::size_t count, std::size_t& got) const;
    int WriteAt(std::uint64_t offset, const void* buffer, std::size_t count) const;
    // Tells the kernel the file is read front to back, so it reads ahead.
    void AdviseSequential() const;
    void Close();
    // For mapping the file (MappedFile); -1 when closed.
    int Descriptor() const { return fd_; }

private:
    int fd_ = -1;
};
