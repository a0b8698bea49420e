#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/open_file.h"

// The first bytes of an open file mapped read-only into memory, so that a
// long scan reads the page cache where it lies instead of copying it out.
class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps the first `length` bytes of `file` (at least 1); an errno value
    // on failure, when the file must be read instead.
    int Map(const OpenFile& file, std::uint64_t length);
    const char* Data() const { return bytes_; }
    std::uint64_t Size() const { return size_; }
    // Drops the pages wholly inside [from, to) from this process once they
    // were scanned, so that its resident memory stays that of the stretch
    // in hand; a later read brings them back from the page cache.
    void Release(std::uint64_t from, std::uint64_t to) const;

private:
    char* bytes_ = nullptr;
    std::uint64_t size_ = 0;
};

namespace mapped_detail {
bool RunGuarded(const MappedFile& map, void (*scan)(void*), void* context);
}

// Runs `scan` over bytes of `map`; false when it had to be abandoned because
// another program shortened the file and a page past its new end was read
// (which raises SIGBUS). Abandoned means left halfway without unwinding: the
// scan may only read memory and must hold nothing that needs releasing, no
// lock, no allocation, no object with a destructor.
template <class Scan>
bool ScanMapped(const MappedFile& map, Scan&& scan) {
    auto call = [](void* context) { (*static_cast<std::remove_reference_t<Scan>*>(context))(); };
    return mapped_detail::RunGuarded(map, call, &scan);
}
