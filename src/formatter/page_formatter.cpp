#include "formatter/page_formatter.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

#include "formatter/line_scan.h"
#include "formatter/page_text.h"

namespace {

// Esc, or a signal that asks the run to stop as Esc does.
bool AbortAsked(Keyboard& keys) {
    for (int key = keys.PollKey(); key != NoKey; key = keys.PollKey()) {
        if (key == EscKey || key == StopKey) return true;
    }
    return false;
}

// Up to `size` bytes; 0 at the end of the source or after an error, which is kept.
size_t ReadSome(int fd, char* to, size_t size, int& error) {
    for (;;) {
        const ssize_t got = read(fd, to, size);
        if (got >= 0) return static_cast<size_t>(got);
        if (errno != EINTR) {
            error = errno;
            return 0;
        }
    }
}

// The source's blocks are read to a page boundary. In front is room for a CR
// kept back from the block before, behind them the slack of the line scan.
class SourceBuffer {
public:
    explicit SourceBuffer(size_t size) : bytes_(PageAlignedBuffer::PageSize + size + ScanSlack) {}
    char* ReadTo() { return bytes_.Data() + PageAlignedBuffer::PageSize; }

private:
    PageAlignedBuffer bytes_;
};

// Hands one block of source to the pages, looking at the keyboard whenever
// they stop for it. False when the run is to stop.
bool TakeBlock(PageAssembler& pages, const char* data, size_t length, size_t& taken, Keyboard& keys) {
    taken = 0;
    for (;;) {
        taken += pages.Take(data + taken, length - taken);
        if (!pages.KeyboardDue()) return true;
        if (AbortAsked(keys)) return false;
        pages.KeyboardSeen();
    }
}

}  // namespace

void CopyLine(LineReader& source, BlockWriter& target, std::string_view indent) {
    target.Put(indent);
    bool last = false;
    while (!last) PutReplacingTabs(source.NextPiece(last), target);
    target.Put("\r\n");
}

FormatResult FormatPages(const PlixSettings& settings, int source, int target, Keyboard& keys,
                         size_t blockSize) {
    FormatResult result;
    keys.Discard();
    if (AbortAsked(keys)) {
        result.End = FormatEnd::Aborted;
        return result;
    }
    PageAssembler pages(settings, target, blockSize);
    const size_t readSize = std::max<size_t>(blockSize, 1);
    SourceBuffer buffer(readSize);
    size_t kept = 0;
    for (bool ended = false; !ended;) {
        const size_t got = ReadSome(source, buffer.ReadTo(), readSize, result.ReadError);
        ended = got == 0;
        char* data = buffer.ReadTo() - kept;
        if (ended && kept > 0) {
            data[0] = '\n';  // a CR at the very end ends its line as a CR LF would
        }
        size_t taken = 0;
        if (!TakeBlock(pages, data, kept + got, taken, keys)) {
            pages.Flush();
            result.End = FormatEnd::Aborted;
            result.WriteError = pages.Error();
            return result;
        }
        kept = kept + got - taken;
        if (kept > 0) buffer.ReadTo()[-1] = data[taken];
    }
    pages.Finish();
    result.WriteError = pages.Error();
    return result;
}
