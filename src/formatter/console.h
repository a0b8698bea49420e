#pragma once

#include <string_view>

// PLIX's messages: lines on standard output, written at once, unbuffered, so
// they appear in order with the prompts and before any key is read.
class Console {
public:
    explicit Console(int fd) : fd_(fd) {}

    void Text(std::string_view text) const;
    void Line(std::string_view text = {}) const;

private:
    int fd_;
};
