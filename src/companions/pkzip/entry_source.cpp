#include "companions/pkzip/entry_source.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <zlib.h>

#include "companions/pkzip/interrupt.h"
#include "companions/shared/printable.h"

namespace {
struct EntryState {
    EntryData Data;
    CompressPipeline::Piece Current;
    std::size_t Offset = 0;  // read position in Current.Bytes
    bool AllTaken = false;   // the last piece is in Current
    bool Finished = false;
    std::uint32_t Crc = 0;
    std::uint64_t Length = 0;   // file bytes taken
    std::uint64_t Written = 0;  // archive bytes handed to libzip
    zip_error_t Error{};
};

void SayWritten(const EntryState& state) {
    const EntryData& data = state.Data;
    if (!data.Deflated || state.Length == 0 || state.Current.Stored) {
        std::printf("%8s: %s (stored 0%%)\n", data.Verb.c_str(), Printable(data.Name).c_str());
    } else {
        double kept = static_cast<double>(state.Written) / static_cast<double>(state.Length);
        int saved = std::max(0, static_cast<int>(100.0 * (1.0 - kept) + 0.5));
        std::printf("%8s: %s (deflated %d%%)\n", data.Verb.c_str(), Printable(data.Name).c_str(), saved);
    }
    std::fflush(stdout);
}

zip_int64_t Fail(EntryState& state, int zipError, const std::string& problem) {
    if (state.Data.Problem != nullptr && state.Data.Problem->empty()) *state.Data.Problem = problem;
    zip_error_set(&state.Error, zipError, 0);
    return -1;
}

// Takes the next piece once the one in hand is used up; false on failure.
bool Refill(EntryState& state) {
    if (state.Offset < state.Current.Bytes.size() || state.AllTaken) return true;
    state.Current = state.Data.Pipeline->Next(state.Data.Job);
    state.Offset = 0;
    if (!state.Current.Problem.empty()) return false;
    // Most files are one piece, and joining a checksum to nothing costs as much
    // as joining it to something.
    state.Crc = state.Length == 0
                    ? state.Current.Crc
                    : static_cast<std::uint32_t>(crc32_combine(
                          state.Crc, state.Current.Crc, static_cast<z_off_t>(state.Current.Length)));
    state.Length += state.Current.Length;
    state.AllTaken = state.Current.Last;
    return true;
}

zip_int64_t Read(EntryState& state, void* data, zip_uint64_t length) {
    if (Interrupted()) return Fail(state, ZIP_ER_CANCELLED, "interrupted");
    if (state.Data.Pipeline == nullptr) state.AllTaken = true;
    while (state.Offset == state.Current.Bytes.size() && !state.AllTaken)
        if (!Refill(state)) return Fail(state, ZIP_ER_READ, state.Current.Problem);
    std::size_t count = std::min<std::size_t>(length, state.Current.Bytes.size() - state.Offset);
    if (count == 0) {
        if (!state.Finished) SayWritten(state);
        state.Finished = true;
        return 0;
    }
    std::memcpy(data, state.Current.Bytes.data() + state.Offset, count);
    state.Offset += count;
    state.Written += count;
    return static_cast<zip_int64_t>(count);
}

// Size and method from the start; the checksum once all data is read. A
// file deflating would grow turns out stored only then: libzip takes the
// method it is told at the end for the entry's headers.
zip_int64_t Stat(const EntryState& state, void* data) {
    auto* st = static_cast<zip_stat_t*>(data);
    zip_stat_init(st);
    st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_MTIME;
    st->size = state.Finished ? state.Length : state.Data.Size;
    st->comp_method = state.Data.Deflated && !state.Current.Stored ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
    st->mtime = state.Data.ModifiedTime;
    if (state.Finished) {
        st->valid |= ZIP_STAT_CRC | ZIP_STAT_COMP_SIZE;
        st->crc = state.Crc;
        st->comp_size = state.Written;
    }
    return sizeof(*st);
}

zip_int64_t Callback(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* state = static_cast<EntryState*>(userdata);
    switch (command) {
    case ZIP_SOURCE_OPEN: return 0;
    case ZIP_SOURCE_READ: return Read(*state, data, length);
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: return Stat(*state, data);
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&state->Error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&state->Error);
        delete state;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: zip_error_set(&state->Error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}
}  // namespace

zip_source_t* MakeEntrySource(zip_t* archive, EntryData data) {
    auto* state = new EntryState;
    state->Data = std::move(data);
    zip_error_init(&state->Error);
    zip_source_t* source = zip_source_function(archive, Callback, state);
    if (source == nullptr) {
        zip_error_fini(&state->Error);
        delete state;
    }
    return source;
}
