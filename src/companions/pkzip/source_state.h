#pragma once
#include <zip.h>

// What the libzip sources of ours share: a state holds its own `Error` and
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

// A source of ours around `state`, which it owns from here on, with its inner
// source; when it cannot be made, both are freed.
template <typename State>
zip_source_t* SourceAround(State* state, zip_source_callback callback, zip_error_t* error) {
    zip_error_init(&state->Error);
    zip_source_t* source = zip_source_function_create(callback, state, error);
    if (source == nullptr) {
        zip_source_free(state->Inner);
        zip_error_fini(&state->Error);
        delete state;
    }
    return source;
}

// The end of a source of ours: its state and inner source go with it.
template <typename State>
zip_int64_t FreeSource(State& state) {
    zip_source_free(state.Inner);
    zip_error_fini(&state.Error);
    delete &state;
    return 0;
}
