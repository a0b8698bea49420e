#pragma once

#include <string>
#include <string_view>

constexpr size_t PageWidth = 80;

// `width` blanks with `text` placed from position (width - length) / 2, counted
// from 1. Text too long for that starts in column 1 and is cut at `width`.
std::string CentreText(std::string_view text, size_t width);

// Where CentreText places a text of `length` characters, counted from 0.
size_t CentreStart(size_t length, size_t width);

// Every tab becomes two blanks; tabs are not expanded to tab stops.
std::string ReplaceTabs(std::string_view text);

// ReplaceTabs into `out`, for callers that build lines in a buffer.
template <typename Sink>
void PutReplacingTabs(std::string_view text, Sink& out) {
    size_t start = 0;
    for (size_t tab = text.find('\t'); tab != std::string_view::npos; tab = text.find('\t', start)) {
        out.Put(text.substr(start, tab - start));
        out.Put("  ");
        start = tab + 1;
    }
    out.Put(text.substr(start));
}
