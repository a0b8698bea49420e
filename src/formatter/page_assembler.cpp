#include "formatter/page_assembler.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <string>

#include "formatter/page_text.h"

namespace {

constexpr std::string_view BlankLine = " \r\n";
constexpr std::string_view FootBlanks = " \r\n \r\n";
constexpr size_t PageSize = PageAlignedBuffer::PageSize;

std::string HeadText(const PlixSettings& settings) {
    std::string head(BlankLine);
    if (settings.TitleOn) {
        head += CentreText(settings.PageTitle, PageWidth) + "\r\n";
        for (int i = 0; i < 4; ++i) head += BlankLine;
    }
    return head;
}

size_t MarginBlanks(const PlixSettings& settings) {
    return settings.RightMargin > 1 ? static_cast<size_t>(settings.RightMargin - 1) : 0;
}

char* Put(char* out, const PaddedText& text) { return CopyWide(out, text.Data(), text.Size()); }

}  // namespace

PaddedText::PaddedText(std::string_view text) : bytes_(text.size() + ScanSlack), size_(text.size()) {
    std::copy(text.begin(), text.end(), bytes_.begin());
}

PageAssembler::PageAssembler(const PlixSettings& settings, int targetFd, size_t blockSize)
    : numbered_(settings.Numbered), doubleSpaced_(settings.DoubleSpaced),
      linesPerPage_(LinesPerPage(settings)), margin_(std::string(MarginBlanks(settings), ' ')),
      lineEnd_(settings.DoubleSpaced ? "\r\n \r\n" : "\r\n"),
      lineBreak_(std::string(lineEnd_.Data(), lineEnd_.Size()) +
                 std::string(margin_.Data(), margin_.Size())),
      head_(HeadText(settings)), foot_(std::string(FootBlanks) + std::string(PageWidth, ' ') + "\r\n"),
      tabBlanks_("  "), blankLine_(BlankLine), formFeedLine_("\f\r\n"),
      lineBreakRoom_(lineEnd_.Size() + foot_.Size() + formFeedLine_.Size() + head_.Size() +
                     margin_.Size()),
      finishRoom_(lineBreakRoom_ + static_cast<size_t>(linesPerPage_) * 2 * blankLine_.Size()),
      capacity_(std::max(blockSize, 2 * (finishRoom_ + PageSize))),
      writer_(targetFd, capacity_ + ScanSlack, PageBlocks), block_(writer_.EmptyBlock()), out_(block_),
      limit_(block_ + capacity_) {}

// Queues the first `size` bytes of the block and goes on in an empty one.
void PageAssembler::Queue(size_t size, bool more) {
    char* next = writer_.EmptyBlock();
    const size_t rest = static_cast<size_t>(out_ - block_) - size;
    std::memcpy(next, block_ + size, rest);
    writer_.Queue(block_, size, more);
    written_ += size;
    blockWritten_ = true;
    block_ = next;
    out_ = block_ + rest;
    limit_ = block_ + capacity_;
}

void PageAssembler::Flush() {
    if (out_ != block_) Queue(static_cast<size_t>(out_ - block_), false);
    writer_.Drain();
}

// A full block goes out up to the last page boundary of the target, and the
// rest starts the next block. So the writes start on page boundaries of the
// block and of the file, which the kernel copies fastest.
void PageAssembler::Spill(char* out) {
    out_ = out;
    const auto used = static_cast<size_t>(out - block_);
    Queue((written_ + used) / PageSize * PageSize - written_, true);
}

char* PageAssembler::Reserve(char* out, size_t room) {
    if (static_cast<size_t>(limit_ - out) < room) {
        Spill(out);
        return out_;
    }
    return out;
}

// Source text that holds no line end and no tab, with room for `then` more
// bytes behind it.
[[gnu::always_inline]] inline char* PageAssembler::PutSpan(char* out, const char* from, size_t size,
                                                           size_t then) {
    if (static_cast<size_t>(limit_ - out) < size + then) [[unlikely]] {
        return PutSpanInPieces(out, from, size, then);
    }
    return CopyMostlyShort(out, from, size);
}

// A span longer than the room left fills one block after the other.
char* PageAssembler::PutSpanInPieces(char* out, const char* from, size_t size, size_t then) {
    for (;;) {
        const auto room = static_cast<size_t>(limit_ - out);
        if (size + then <= room) return CopyMostlyShort(out, from, size);
        const size_t piece = std::min(size, room);
        out = CopyMostlyShort(out, from, piece);
        from += piece;
        size -= piece;
        Spill(out);
        out = out_;
    }
}

[[gnu::always_inline]] inline char* PageAssembler::BeginLine(char* out, long slot) {
    if (slot == 1) [[unlikely]] {
        out = Put(out, head_);
    }
    return Put(out, margin_);
}

char* PageAssembler::PutFoot(char* out) {
    char* numberLine = out + FootBlanks.size();
    out = Put(out, foot_);
    char number[24] = {' '};
    const char* end = std::to_chars(number + 1, number + sizeof number, ++page_).ptr;
    const size_t length = static_cast<size_t>(end - number);
    std::copy(number, number + length, numberLine + CentreStart(length, PageWidth));
    return out;
}

// A page closed before it is full is filled with blank lines, so that its
// number stands where it stands on every other page.
char* PageAssembler::ClosePage(char* out, long slot) {
    if (numbered_) {
        const long blanks = (linesPerPage_ - slot) * (doubleSpaced_ ? 2 : 1);
        for (long i = 0; i < blanks; ++i) out = Put(out, blankLine_);
        out = PutFoot(out);
    }
    return Put(out, formFeedLine_);
}

bool PageAssembler::BeginLineUnlessKeyboardDue() {
    if (blockWritten_) {
        keyboardDue_ = true;
        return false;
    }
    out_ = BeginLine(Reserve(out_, lineBreakRoom_), slot_);
    state_ = State::InLine;
    return true;
}

// The output pointer and the slot are kept in locals: a store through a char
// pointer may change any member, so members would be read again after each
// copy. A tab and a line end differ only in what they put in, so most lines
// take no branch that depends on the text.
size_t PageAssembler::Take(const char* data, size_t length) {
    if (length == 0 || (state_ != State::InLine && !BeginLineUnlessKeyboardDue())) return 0;
    char* out = out_;
    long slot = slot_;
    size_t last = 0;
    const char* const lineBreak = lineBreak_.Data();
    const char* const tab = tabBlanks_.Data();
    const size_t lineBreakSize = lineBreak_.Size();
    ChunkPositions positions;
    for (size_t chunk = 0; chunk < length; chunk += ScanChunk) {
        const size_t found = FindLineFeedsAndTabs(data + chunk, std::min(ScanChunk, length - chunk),
                                                  positions);
        for (size_t i = 0; i < found; ++i) {
            const size_t at = chunk + positions[i];
            const bool lineFeed = data[at] == '\n';
            const size_t carriageReturn = lineFeed & (at > last) & (data[at - 1] == '\r');
            out = PutSpan(out, data + last, at - last - carriageReturn, lineBreakRoom_);
            out = CopyWide(out, lineFeed ? lineBreak : tab, lineFeed ? lineBreakSize : 2);
            slot += lineFeed;
            last = at + 1;
            if (lineFeed & ((slot == linesPerPage_) | blockWritten_ | (last == length))) [[unlikely]] {
                out -= margin_.Size();  // the next line is not begun yet
                if (slot == linesPerPage_) {
                    out = ClosePage(out, slot);
                    slot = 1;
                }
                if (blockWritten_ || last == length) return StopBetweenLines(out, slot, last);
                out = BeginLine(out, slot);
            }
        }
    }
    const size_t kept = data[length - 1] == '\r' ? 1 : 0;
    out_ = PutSpan(out, data + last, length - last - kept, 0);
    slot_ = slot;
    return length - kept;
}

size_t PageAssembler::StopBetweenLines(char* out, long slot, size_t taken) {
    out_ = out;
    slot_ = slot;
    state_ = State::BetweenLines;
    keyboardDue_ = blockWritten_;
    return taken;
}

void PageAssembler::Finish() {
    out_ = Reserve(out_, finishRoom_);
    if (state_ == State::FirstLineDue) {
        out_ = BeginLine(out_, slot_);
        state_ = State::InLine;
    }
    if (state_ == State::InLine) {
        out_ = Put(out_, lineEnd_);
        ++slot_;
        state_ = State::BetweenLines;
    }
    if (slot_ > 1) {
        out_ = ClosePage(out_, slot_);
        slot_ = 1;
    }
    Flush();
}
