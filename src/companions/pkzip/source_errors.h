#pragma once
#include <zip.h>

// What the libzip sources of ours report: a state holds its own `Error` and
// the `Inner` source it reads and writes through, whose failures it passes on.

template <typename State>
zip_int64_t FailedWith(State& state, int zipError, int systemError) {
    zip_error_set(&state.Error, zipError, systemError);
    return -1;
}

template <typename State>
zip_int64_t Failed(State& state) {
    zip_error_t* inner = zip_source_error(state.Inner);
    return FailedWith(state, zip_error_code_zip(inner), zip_error_code_system(inner));
}

template <typename State>
zip_int64_t Checked(State& state, zip_int64_t result) {
    return result < 0 ? Failed(state) : result;
}
