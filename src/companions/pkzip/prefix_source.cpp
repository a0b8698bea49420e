/*
 * Wraps libzip's file source for an archive that has other data in front of it. For reading,
 * Callback hides the first Shift bytes: open starts behind them, and seek, tell and stat convert
 * between libzip's positions and the file's. For writing, the first Length bytes are copied into
 * the new file before libzip writes anything, and write positions pass through unshifted, so they
 * count from the start of the file with the prefix included.
 */
#include "companions/pkzip/prefix_source.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "companions/pkzip/source_state.h"

namespace {
// Shift affects only reading and Length only the copy, so the two may differ: with Shift 0 and
// Length 1000, libzip's positions are the file's own and 1000 bytes are still carried over. Error
// holds what ZIP_SOURCE_ERROR hands back to libzip.
struct PrefixState {
    zip_source_t* Inner = nullptr;  // the archive's file
    std::string HostPath;
    ArchivePrefix Prefix;
    zip_error_t Error{};
};

// Signed, because it is added to and subtracted from libzip's signed positions.
auto Shift(const PrefixState& state) { return static_cast<zip_int64_t>(state.Prefix.Shift); }

// Read positions as libzip counts them, from the end of the shift.
zip_int64_t Seek(PrefixState& state, void* data, zip_uint64_t length) {
    zip_stat_t st;
    if (zip_source_stat(state.Inner, &st) != 0) return Failed(state);
    zip_int64_t now = zip_source_tell(state.Inner);
    if (now < 0) return Failed(state);
    // Works out the target in libzip's view, then adds the shift for the file. With a shift of
    // 1000 in a file of 5000 bytes, 22 bytes before the end is 4000 - 22 = 3978 to libzip and 4978
    // in the file.
    zip_int64_t wanted = zip_source_seek_compute_offset(static_cast<zip_uint64_t>(now - Shift(state)),
                                                        st.size - state.Prefix.Shift, data, length,
                                                        &state.Error);
    // The call above has already put its error into state.Error.
    if (wanted < 0) return -1;
    return Checked(state, zip_source_seek(state.Inner, wanted + Shift(state), SEEK_SET));
}

zip_int64_t Stat(PrefixState& state, void* data, zip_uint64_t length) {
    if (length < sizeof(zip_stat_t)) return FailedWith(state, ZIP_ER_INVAL, 0);
    auto* st = static_cast<zip_stat_t*>(data);
    if (zip_source_stat(state.Inner, st) != 0) return Failed(state);
    // Has to agree with Seek, which takes the same shift off the size; a size not marked valid is
    // left alone.
    if ((st->valid & ZIP_STAT_SIZE) != 0) st->size -= state.Prefix.Shift;
    return sizeof(zip_stat_t);
}

// Reads through a descriptor of its own, so the inner source's read position does not move. The
// path still names the old archive at this point, since libzip's file source writes to a temporary
// file until the commit.
zip_int64_t CopyPrefix(PrefixState& state) {
    int fd = ::open(state.HostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FailedWith(state, ZIP_ER_OPEN, errno);
    std::vector<char> buffer(64 * 1024);
    std::uint64_t done = 0;
    zip_int64_t result = 0;
    while (done < state.Prefix.Length && result == 0) {
        // A prefix of 100000 bytes takes two rounds, 65536 and then 34464.
        std::size_t want = static_cast<std::size_t>(
            std::min<std::uint64_t>(buffer.size(), state.Prefix.Length - done));
        ssize_t got = ::pread(fd, buffer.data(), want, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        // The file ending before Length bytes is an error too, with no errno to go with it; a
        // shortened prefix is never accepted.
        if (got <= 0) result = FailedWith(state, ZIP_ER_READ, got < 0 ? errno : 0);
        else if (zip_source_write(state.Inner, buffer.data(), static_cast<zip_uint64_t>(got)) != got)
            result = Failed(state);
        else done += static_cast<std::uint64_t>(got);
    }
    ::close(fd);
    return result;
}

// The prefix must be in place before success is reported, so that libzip's first write lands right
// behind it. If the copy fails, the inner write is already open and has to be rolled back here.
zip_int64_t BeginWrite(PrefixState& state) {
    if (zip_source_begin_write(state.Inner) != 0) return Failed(state);
    if (CopyPrefix(state) == 0) return 0;
    zip_source_rollback_write(state.Inner);
    return -1;
}

// The offset is not shifted: tell_write is not either, so a position libzip noted while writing
// leads back to the same byte.
zip_int64_t SeekWrite(PrefixState& state, void* data, zip_uint64_t length) {
    auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &state.Error);
    if (args == nullptr) return -1;
    return Checked(state, zip_source_seek_write(state.Inner, args->offset, args->whence));
}

// Removes the whole file, prefix included. One that is already gone counts as removed.
zip_int64_t Remove(PrefixState& state) {
    if (::unlink(state.HostPath.c_str()) != 0 && errno != ENOENT)
        return FailedWith(state, ZIP_ER_REMOVE, errno);
    return 0;
}

zip_int64_t Callback(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto& state = *static_cast<PrefixState*>(userdata);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        if (zip_source_open(state.Inner) != 0) return Failed(state);
        // The inner source opens at the file's first byte; libzip expects its position 0 to be
        // where the shift ends.
        return Checked(state, zip_source_seek(state.Inner, Shift(state), SEEK_SET));
    case ZIP_SOURCE_READ: return Checked(state, zip_source_read(state.Inner, data, length));
    case ZIP_SOURCE_CLOSE: return Checked(state, zip_source_close(state.Inner));
    case ZIP_SOURCE_STAT: return Stat(state, data, length);
    case ZIP_SOURCE_SEEK: return Seek(state, data, length);
    case ZIP_SOURCE_TELL: {
        zip_int64_t now = zip_source_tell(state.Inner);
        return now < 0 ? Failed(state) : now - Shift(state);
    }
    case ZIP_SOURCE_BEGIN_WRITE: return BeginWrite(state);
    case ZIP_SOURCE_WRITE: return Checked(state, zip_source_write(state.Inner, data, length));
    case ZIP_SOURCE_SEEK_WRITE: return SeekWrite(state, data, length);
    case ZIP_SOURCE_TELL_WRITE: return Checked(state, zip_source_tell_write(state.Inner));
    case ZIP_SOURCE_COMMIT_WRITE: return Checked(state, zip_source_commit_write(state.Inner));
    case ZIP_SOURCE_ROLLBACK_WRITE: zip_source_rollback_write(state.Inner); return 0;
    case ZIP_SOURCE_REMOVE: return Remove(state);
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&state.Error, data, length);
    case ZIP_SOURCE_FREE: return FreeSource(state);
    case ZIP_SOURCE_SUPPORTS:
        // Not cloning: a clone would keep the old offsets' start, not the prefix.
        return zip_source_make_command_bitmap(
            ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
            ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS,
            ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE,
            ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_REMOVE, -1);
    default: return FailedWith(state, ZIP_ER_OPNOTSUPP, 0);
    }
}
}  // namespace

zip_source_t* PrefixKeepingSource(const std::string& hostPath, const ArchivePrefix& prefix,
                                  zip_error_t* error) {
    // Start 0 and length -1 cover the whole file, so that the shift is applied in this wrapper
    // alone.
    zip_source_t* file = zip_source_file_create(hostPath.c_str(), 0, -1, error);
    if (file == nullptr) return nullptr;
    return SourceAround(new PrefixState{file, hostPath, prefix, {}}, Callback, error);
}
