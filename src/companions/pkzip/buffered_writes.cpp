/*
 * Gathers libzip's archive writes in memory and passes them to an inner source in large pieces.
 * Callback receives each command: reading goes straight to the inner source, while writes collect
 * in Pending until the buffer would overflow, a seek leaves it, or the archive is committed. The
 * position libzip sees is Base + Cursor, while the inner source stands at Base; whatever moves the
 * inner source must bring Base back in line, through HandOn or StartAtInner.
 */
#include "companions/pkzip/buffered_writes.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "companions/pkzip/source_state.h"

namespace {
// Enough for the headers of many small entries, so going back to one finds
// it still in memory.
constexpr std::size_t Capacity = 1 << 20;

// Cursor never passes the end of Pending. It is less than the end only after a seek back into
// bytes still held here.
struct WriteBuffer {
    zip_source_t* Inner = nullptr;
    std::string HostPath;
    std::vector<std::uint8_t> Pending;  // written here, not yet handed on
    zip_uint64_t Base = 0;              // where Pending starts; `Inner` writes there next
    std::size_t Cursor = 0;             // the write position within Pending
    zip_error_t Error{};
};

// The inner source may take fewer bytes than offered, so the rest is offered again. Taking none
// counts as an I/O error, or the loop would never end. Base moves only once everything is written.
bool HandOn(WriteBuffer& state, const std::uint8_t* bytes, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
        zip_int64_t wrote = zip_source_write(state.Inner, bytes + done, length - done);
        if (wrote < 0) return Failed(state), false;
        if (wrote == 0) return FailedWith(state, ZIP_ER_WRITE, EIO), false;
        done += static_cast<std::size_t>(wrote);
    }
    state.Base += length;
    return true;
}

// Hands on all of Pending, wherever Cursor stands, so the position ends up behind the last byte.
// Callers therefore flush only with Cursor at the end, or when a seek or commit follows.
bool Flush(WriteBuffer& state) {
    if (!HandOn(state, state.Pending.data(), state.Pending.size())) return false;
    state.Pending.clear();
    state.Cursor = 0;
    return true;
}

// After the inner source has moved: the buffer starts where it now writes.
zip_int64_t StartAtInner(WriteBuffer& state) {
    // The position is asked for, not worked out, because after a seek from the end only the inner
    // source knows it. Pending is dropped below, so it must have been flushed before.
    zip_int64_t at = zip_source_tell_write(state.Inner);
    if (at < 0) return Failed(state);
    state.Base = static_cast<zip_uint64_t>(at);
    state.Pending.clear();
    state.Cursor = 0;
    return 0;
}

zip_int64_t Write(WriteBuffer& state, const void* data, zip_uint64_t length) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::vector<std::uint8_t>& pending = state.Pending;
    // With 1,048,000 bytes held, 1,000 more would pass 1,048,576, so the old ones go out first and
    // the new ones start an empty buffer. In the middle of the buffer no flush is made, since it
    // would lose the place being overwritten.
    if (state.Cursor == pending.size() && pending.size() + length > Capacity) {
        if (!Flush(state)) return -1;
        // A block as large as the buffer gains nothing from being copied. It goes out directly,
        // after the flush, so the order of the bytes holds.
        if (length >= Capacity)
            return HandOn(state, bytes, length) ? static_cast<zip_int64_t>(length) : -1;
    }
    // Going back to a header overwrites what is there; anything past the end is added.
    std::size_t over = std::min<std::size_t>(length, pending.size() - state.Cursor);
    // With 100 bytes held and Cursor at 90, a write of 30 overwrites 10 and adds 20, leaving
    // Cursor at 120, the new end.
    if (over > 0) std::memcpy(pending.data() + state.Cursor, bytes, over);
    pending.insert(pending.end(), bytes + over, bytes + length);
    state.Cursor += length;
    return static_cast<zip_int64_t>(length);
}

zip_int64_t SeekWrite(WriteBuffer& state, void* data, zip_uint64_t length) {
    auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &state.Error);
    if (args == nullptr) return -1;
    if (args->whence == SEEK_END) {
        // The end is that of the inner source, which has to include the bytes still held here.
        if (!Flush(state)) return -1;
        if (zip_source_seek_write(state.Inner, args->offset, SEEK_END) != 0) return Failed(state);
        return StartAtInner(state);
    }
    // Worked out before any flush, because Flush changes both Base and Cursor.
    zip_int64_t from = args->whence == SEEK_CUR ? static_cast<zip_int64_t>(state.Base + state.Cursor)
                                                : 0;
    zip_int64_t target = from + args->offset;
    if ((args->whence != SEEK_SET && args->whence != SEEK_CUR) || target < 0)
        return FailedWith(state, ZIP_ER_INVAL, 0);
    auto at = static_cast<zip_uint64_t>(target);
    // With Base 4096 and Cursor 200, a step of -150 gives 4146 and only sets Cursor to 50. The
    // very end of Pending counts as inside, as the place for adding more. Comparing with Base
    // first keeps the unsigned subtraction from wrapping.
    if (at >= state.Base && at - state.Base <= state.Pending.size()) {
        state.Cursor = static_cast<std::size_t>(at - state.Base);
        return 0;
    }
    if (!Flush(state)) return -1;
    // The target is already absolute, so it goes on as SEEK_SET whatever the caller used.
    if (zip_source_seek_write(state.Inner, target, SEEK_SET) != 0) return Failed(state);
    return StartAtInner(state);
}

zip_int64_t ReadSeek(WriteBuffer& state, void* data, zip_uint64_t length) {
    auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &state.Error);
    if (args == nullptr) return -1;
    // Reading has its own position in the inner source; Base and Cursor follow writing alone.
    return Checked(state, zip_source_seek(state.Inner, args->offset, args->whence));
}

zip_int64_t Stat(WriteBuffer& state, void* data, zip_uint64_t length) {
    if (length < sizeof(zip_stat_t)) return FailedWith(state, ZIP_ER_INVAL, 0);
    if (zip_source_stat(state.Inner, static_cast<zip_stat_t*>(data)) != 0) return Failed(state);
    return sizeof(zip_stat_t);
}

zip_int64_t Remove(WriteBuffer& state) {
    // A file already gone is what was asked for, so ENOENT counts as success.
    if (::unlink(state.HostPath.c_str()) != 0 && errno != ENOENT)
        return FailedWith(state, ZIP_ER_REMOVE, errno);
    return 0;
}

zip_int64_t WriteCommand(WriteBuffer& state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
    case ZIP_SOURCE_BEGIN_WRITE:
        if (zip_source_begin_write(state.Inner) != 0) return Failed(state);
        return StartAtInner(state);
    case ZIP_SOURCE_WRITE: return Write(state, data, length);
    case ZIP_SOURCE_SEEK_WRITE: return SeekWrite(state, data, length);
    case ZIP_SOURCE_TELL_WRITE: return static_cast<zip_int64_t>(state.Base + state.Cursor);
    case ZIP_SOURCE_COMMIT_WRITE:
        // Without this flush the commit would put an archive in place that lacks the bytes still
        // held here.
        if (!Flush(state)) return -1;
        return Checked(state, zip_source_commit_write(state.Inner));
    // Held bytes are dropped unwritten. Base may stay stale, as the next begin sets it again.
    default:  // ZIP_SOURCE_ROLLBACK_WRITE
        state.Pending.clear();
        state.Cursor = 0;
        zip_source_rollback_write(state.Inner);
        return 0;
    }
}

zip_int64_t Callback(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto& state = *static_cast<WriteBuffer*>(userdata);
    switch (command) {
    case ZIP_SOURCE_OPEN: return Checked(state, zip_source_open(state.Inner));
    case ZIP_SOURCE_READ: return Checked(state, zip_source_read(state.Inner, data, length));
    case ZIP_SOURCE_CLOSE: return Checked(state, zip_source_close(state.Inner));
    case ZIP_SOURCE_STAT: return Stat(state, data, length);
    case ZIP_SOURCE_SEEK: return ReadSeek(state, data, length);
    case ZIP_SOURCE_TELL: return Checked(state, zip_source_tell(state.Inner));
    case ZIP_SOURCE_BEGIN_WRITE:
    case ZIP_SOURCE_WRITE:
    case ZIP_SOURCE_SEEK_WRITE:
    case ZIP_SOURCE_TELL_WRITE:
    case ZIP_SOURCE_COMMIT_WRITE:
    case ZIP_SOURCE_ROLLBACK_WRITE: return WriteCommand(state, data, length, command);
    case ZIP_SOURCE_REMOVE: return Remove(state);
    // As libzip's file source answers: an empty file is no archive.
    case ZIP_SOURCE_ACCEPT_EMPTY: return 0;
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&state.Error, data, length);
    case ZIP_SOURCE_FREE: return FreeSource(state);
    // libzip goes by this answer when it decides what it may ask for, so it has to agree with the
    // cases above.
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE | ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_ACCEPT_EMPTY);
    default: return FailedWith(state, ZIP_ER_OPNOTSUPP, 0);
    }
}
}  // namespace

zip_source_t* WithBufferedWrites(zip_source_t* inner, const std::string& hostPath, zip_error_t* error) {
    // The braces fill the fields in the order they are declared, so a new field in WriteBuffer has
    // to be matched here.
    return SourceAround(new WriteBuffer{inner, hostPath, {}, 0, 0, {}}, Callback, error);
}
