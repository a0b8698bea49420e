/*
 * Builds centred lines and tab-free copies as strings, with the header's tab template feeding a
 * sink that appends to the result.
 */
#include "formatter/page_text.h"

#include <algorithm>

namespace {

struct StringSink {
    std::string& Text;
    void Put(std::string_view piece) { Text.append(piece); }
};

}  // namespace

// In 80 columns a 10-character text gets position 35, returned as 34; lengths 78 and up return 0.
size_t CentreStart(size_t length, size_t width) {
    const size_t position = length < width ? (width - length) / 2 : 0;
    return position > 0 ? position - 1 : 0;
}

std::string CentreText(std::string_view text, size_t width) {
    std::string line(width, ' ');
    const size_t start = CentreStart(text.size(), width);
    if (start < width) {
        const size_t length = std::min(text.size(), width - start);
        line.replace(start, length, text.substr(0, length));
    }
    return line;
}

std::string ReplaceTabs(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    StringSink sink{result};
    PutReplacingTabs(text, sink);
    return result;
}
