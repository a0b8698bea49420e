#include "formatter/page_formatter.h"

#include <string>

#include "formatter/page_text.h"

namespace plix {
namespace {

constexpr std::string_view BlankLine = " ";
constexpr std::string_view FormFeedLine = "\f";

// Everything of the layout that stays the same from page to page.
struct PageLayout {
    const PlixSettings& Settings;
    long LinesPerPage;
    std::string Margin;
    std::string TitleLine;
};

PageLayout MakeLayout(const PlixSettings& settings) {
    const size_t blanks = settings.RightMargin > 1 ? static_cast<size_t>(settings.RightMargin - 1) : 0;
    return {settings, LinesPerPage(settings), std::string(blanks, ' '),
            settings.TitleOn ? CentreText(settings.PageTitle, PageWidth) : std::string()};
}

void WriteHead(const PageLayout& layout, BlockWriter& target) {
    target.PutLine(BlankLine);
    if (!layout.Settings.TitleOn) {
        return;
    }
    target.PutLine(layout.TitleLine);
    for (int i = 0; i < 4; ++i) {
        target.PutLine(BlankLine);
    }
}

void WriteFoot(long page, BlockWriter& target) {
    target.PutLine(BlankLine);
    target.PutLine(BlankLine);
    target.PutLine(CentreText(" " + std::to_string(page), PageWidth));
}

// The last page gets blank lines for its empty slots, so that its number
// stands where it stands on every other page.
void FillPage(const PageLayout& layout, long slot, BlockWriter& target) {
    const int perSlot = layout.Settings.DoubleSpaced ? 2 : 1;
    for (; slot <= layout.LinesPerPage - 1; ++slot) {
        for (int i = 0; i < perSlot; ++i) {
            target.PutLine(BlankLine);
        }
    }
}

bool EscPressed(Keyboard& keys) {
    for (int key = keys.PollKey(); key != NoKey; key = keys.PollKey()) {
        if (key == EscKey) {
            return true;
        }
    }
    return false;
}

// After a text line: the page ends when the source does or when it is full.
bool EndPage(const PageLayout& layout, LineReader& source, long& slot, long& page, BlockWriter& target) {
    const bool done = source.AtEnd();
    if (done && layout.Settings.Numbered) {
        FillPage(layout, slot, target);
    }
    if (!done && slot != layout.LinesPerPage) {
        return false;
    }
    slot = 1;
    if (layout.Settings.Numbered) {
        WriteFoot(++page, target);
    }
    target.PutLine(FormFeedLine);
    return done;
}

}  // namespace

void CopyLine(LineReader& source, BlockWriter& target, std::string_view indent) {
    target.Put(indent);
    bool last = false;
    while (!last) {
        PutReplacingTabs(source.NextPiece(last), target);
    }
    target.Put("\r\n");
}

FormatEnd FormatPages(const PlixSettings& settings, LineReader& source, BlockWriter& target, Keyboard& keys) {
    const PageLayout layout = MakeLayout(settings);
    long slot = 1;
    long page = 0;
    keys.Discard();
    uint64_t polledAt = target.Blocks() + 1;
    for (;;) {
        if (target.Blocks() != polledAt) {
            polledAt = target.Blocks();
            if (EscPressed(keys)) {
                target.Flush();
                return FormatEnd::Aborted;
            }
        }
        if (slot == 1) {
            WriteHead(layout, target);
        }
        CopyLine(source, target, layout.Margin);
        if (settings.DoubleSpaced) {
            target.PutLine(BlankLine);
        }
        ++slot;
        if (EndPage(layout, source, slot, page, target)) {
            target.Flush();
            return FormatEnd::Finished;
        }
    }
}

}  // namespace plix
