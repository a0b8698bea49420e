#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/open_file.h"
#include "viewer/file_slices.h"

// The 1-based position of the first match of `pattern` at or after byte
// `start` (1-based; below 1 counts as 1), 0 for none, -1 when the file cannot
// be opened. The pattern is UTF-8: '?' matches one character (a UTF-8
// sequence, or one byte that is no UTF-8), ASCII letters match either case,
// and so do other letters whose two cases take as many bytes. A long
// stretch is searched in slices side by side on the usable processors; the
// match reported is still the first in the file.
std::int64_t SCANFILE(const std::string& hostPath, std::string_view pattern, std::int64_t start);
// Called by a worker before it searches a slice and once it has left it, with
// the slice's number; tests hold one back so the slices end in an order of
// their choosing.
struct SliceWatch {
    std::function<void(std::size_t slice)> Starting;
    std::function<void(std::size_t slice)> Left;
};
// The same, cut into slices as `plan` says whatever the stretch's length;
// without a plan, as SCANFILE chooses.
std::int64_t ScanFileInSlices(const std::string& hostPath, std::string_view pattern, std::int64_t start,
                              const std::optional<SlicePlan>& plan, const SliceWatch& watch = {});
// The search proper on a file already open whose length was taken as
// `length`, with `start` (1-based) within it and a pattern of one byte or
// more and no longer than it; the file may have been shortened since.
std::int64_t ScanOpenFile(const OpenFile& file, std::int64_t length, std::string_view pattern,
                          std::int64_t start, const SlicePlan& plan, const SliceWatch& watch = {});

// The 0-based position of the first match in `bytes`, or npos.
std::size_t FindPattern(std::string_view bytes, std::string_view pattern);
