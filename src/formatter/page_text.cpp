#include "formatter/page_text.h"

#include <algorithm>

namespace plix {
namespace {

struct StringSink {
    std::string& Text;
    void Put(std::string_view piece) { Text.append(piece); }
};

}  // namespace

std::string CentreText(std::string_view text, size_t width) {
    std::string line(width, ' ');
    const size_t position = text.size() < width ? (width - text.size()) / 2 : 0;
    const size_t start = position > 0 ? position - 1 : 0;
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

}  // namespace plix
