// The terminal key decoder over any bytes. The first byte picks how the rest
// is cut into reads; the keys must come out the same however the bytes were
// cut, and a settled decoder must hold nothing back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_codes.h"
#include "platform/terminal_key_decoder.h"

namespace {

// A key, or a paste with its text.
struct Decoded {
    int Key;
    std::string Paste;
    bool operator==(const Decoded&) const = default;
};

void Fail(const char* why) {
    std::fprintf(stderr, "fuzz_key_decoder: %s\n", why);
    std::abort();
}

void Drain(TerminalKeyDecoder& decoder, bool settled, std::vector<Decoded>& out) {
    while (int key = decoder.Next(settled)) {
        Decoded d{key, key == Key::Paste ? decoder.TakePaste() : std::string()};
        if (d.Paste.size() > TerminalKeyDecoder::PasteKeep) Fail("paste kept past its limit");
        out.push_back(std::move(d));
    }
}

void Settle(TerminalKeyDecoder& decoder, std::vector<Decoded>& out) {
    Drain(decoder, true, out);
    if (decoder.HasPending()) Fail("bytes held back once settled");
}

// Read sizes of 1 to 16 bytes, from a small generator the first byte seeds.
class Cuts {
public:
    explicit Cuts(std::uint8_t seed) : state_(seed * 2654435761u + 1) {}
    std::size_t Next() {
        state_ = state_ * 1103515245u + 12345u;
        return 1 + (state_ >> 16) % 16;
    }

private:
    std::uint32_t state_;
};

std::vector<Decoded> InOneRead(std::string_view bytes) {
    TerminalKeyDecoder decoder;
    std::vector<Decoded> out;
    decoder.Feed(bytes);
    Drain(decoder, false, out);
    Settle(decoder, out);
    return out;
}

std::vector<Decoded> InReads(std::string_view bytes, std::uint8_t seed) {
    TerminalKeyDecoder decoder;
    std::vector<Decoded> out;
    Cuts cuts(seed);
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t size = cuts.Next();
        decoder.Feed(bytes.substr(at, size));
        at += size;
        Drain(decoder, false, out);
    }
    Settle(decoder, out);
    return out;
}

// Keys dropped now and then, as before a message: whatever is dropped, the
// decoder goes on and settles empty.
void WithDrops(std::string_view bytes, std::uint8_t seed) {
    TerminalKeyDecoder decoder;
    std::vector<Decoded> out;
    Cuts cuts(seed ^ 0x5A);
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t size = cuts.Next();
        decoder.Feed(bytes.substr(at, size));
        at += size;
        if (size % 3 == 0) decoder.DropKeys();
        else Drain(decoder, size % 5 == 0, out);
    }
    Settle(decoder, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (InOneRead(bytes) != InReads(bytes, data[0])) Fail("keys differ with the reads cut otherwise");
    WithDrops(bytes, data[0]);
    return 0;
}
