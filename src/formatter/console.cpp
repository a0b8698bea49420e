#include "formatter/console.h"

#include <cerrno>
#include <string>
#include <unistd.h>

namespace plix {

void Console::Text(std::string_view text) const {
    while (!text.empty()) {
        const ssize_t put = write(fd_, text.data(), text.size());
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return;
        }
        text.remove_prefix(static_cast<size_t>(put));
    }
}

void Console::Line(std::string_view text) const {
    std::string line(text);
    line += '\n';
    Text(line);
}

}  // namespace plix
