#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "formatter/background_writer.h"
#include "formatter/line_scan.h"
#include "formatter/plix_settings.h"

// Output block used when the caller names none: large enough that a write
// costs little per byte, small enough to stay in the processor's cache.
constexpr size_t DefaultPageBlock = 256 * 1024;

// Blocks that go round between assembling and writing: one being filled,
// one being written and some ready, so that neither side waits for the other
// when one of them is slow for a moment.
constexpr size_t PageBlocks = 4;

// Fixed text with slack behind it, so that it can be copied in wide steps.
class PaddedText {
public:
    PaddedText() = default;
    explicit PaddedText(std::string_view text);

    const char* Data() const { return bytes_.data(); }
    size_t Size() const { return size_; }

private:
    std::vector<char> bytes_;
    size_t size_ = 0;
};

// Lays source bytes out in pages straight into an output block, which goes
// to the target, written on a thread of its own, when it is full. Line ends
// and tabs are found a scan chunk at a time, and the margin, line ends, heads
// and feet are copied from text made once; so the work per line is a few
// copies, and the source may be cut anywhere.
class PageAssembler {
public:
    PageAssembler(const PlixSettings& settings, int targetFd, size_t blockSize = DefaultPageBlock);

    // Lays out the source bytes data[0, length); data[-1] and the ScanSlack
    // bytes that follow must be readable too. Returns how many were taken: all, or all but a
    // final CR, which may be the start of a CR LF and must be handed in again
    // with what follows; or, when KeyboardDue(), up to a line end.
    size_t Take(const char* data, size_t length);

    // A block went to the target since the keyboard was last looked at, and
    // Take stopped between two lines so that it can be.
    bool KeyboardDue() const { return keyboardDue_; }
    void KeyboardSeen() { keyboardDue_ = blockWritten_ = false; }

    // The source ended: the last line and page are closed and all is written.
    void Finish();
    // Writes what the block holds and waits until all is written; after an
    // Esc, the target keeps that much.
    void Flush();

    // The first failed write, 0 when there was none; after it nothing is
    // written. Final after Finish or Flush.
    int Error() { return writer_.Error(); }

private:
    enum class State { FirstLineDue, InLine, BetweenLines };

    bool BeginLineUnlessKeyboardDue();
    char* BeginLine(char* out, long slot);
    char* ClosePage(char* out, long slot);
    char* PutFoot(char* out);
    size_t StopBetweenLines(char* out, long slot, size_t taken);
    char* Reserve(char* out, size_t room);
    char* PutSpan(char* out, const char* from, size_t size, size_t then);
    char* PutSpanInPieces(char* out, const char* from, size_t size, size_t then);
    void Spill(char* out);
    void Queue(size_t size, bool more);

    bool numbered_;
    bool doubleSpaced_;
    long linesPerPage_;
    PaddedText margin_;
    PaddedText lineEnd_;    // CR LF, and the blank line when double spaced
    PaddedText lineBreak_;  // the line end and the next line's margin
    PaddedText head_;
    PaddedText foot_;  // two blank lines and a number line without its number
    PaddedText tabBlanks_;
    PaddedText blankLine_;
    PaddedText formFeedLine_;
    size_t lineBreakRoom_;  // the most one line end can add: end, foot, head, margin
    size_t finishRoom_;

    size_t capacity_;
    BackgroundWriter writer_;
    char* block_;
    char* out_;
    char* limit_;
    uint64_t written_ = 0;
    bool blockWritten_ = false;
    bool keyboardDue_ = false;

    State state_ = State::FirstLineDue;
    long slot_ = 1;
    long page_ = 0;
};
