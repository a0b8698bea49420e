#include "fileops/copy_progress.h"

#include <algorithm>
#include <string>

#include "screen/screen_writer.h"

namespace {
constexpr int ProgressColumn = 76;
constexpr int ProgressWidth = 5;
}  // namespace

void CopyProgress::operator()(std::uint64_t done, std::uint64_t total) {
    if (total < ProgressThreshold) return;
    int percent = static_cast<int>(std::min(done, total) * 100 / total);
    if (percent == shown_) return;
    shown_ = percent;
    std::string text = std::to_string(percent) + "%";
    text.insert(0, static_cast<std::size_t>(ProgressWidth) - text.size(), ' ');
    VPRINT(con_, text, con_.ScreenRows(), ProgressColumn, con_.NormalColour);
    // The copy gives no chance to draw otherwise: nothing waits for a key meanwhile.
    con_.Display.Flush();
}
