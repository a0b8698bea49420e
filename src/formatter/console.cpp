#include "formatter/console.h"

#include <string>

#include "formatter/block_writer.h"

// A message that cannot be written has nowhere else to go.
void Console::Text(std::string_view text) const { WriteFully(fd_, text.data(), text.size()); }

void Console::Line(std::string_view text) const {
    std::string line(text);
    line += '\n';
    Text(line);
}
