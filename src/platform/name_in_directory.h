#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/directory_batches.h"

// The name in `dir` that equals `wanted` ignoring ASCII case; of several, the
// first in byte order, so the choice never depends on the directory's order.
std::optional<std::string> FindIgnoringCase(const std::string& dir, std::string_view wanted);
// The same among names already read.
std::optional<std::string> FindIgnoringCase(const std::vector<NameBatch>& batches,
                                            std::string_view wanted);
