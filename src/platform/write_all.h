#pragma once
#include <cstdint>
#include <string_view>

// Writes every byte, going on where a signal interrupted the call or a pipe
// or terminal took only part. Returns 0, or the errno of the write that
// failed (EIO for one that took nothing). Only write() is called, so a signal
// handler may use it.
int WriteAll(int fd, std::string_view bytes);

// The same at a place in a file, leaving the file offset alone.
int WriteAllAt(int fd, std::uint64_t offset, std::string_view bytes);
