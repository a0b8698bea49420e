/*
 * Hashes the whole input in one pass with Nettle, then spells the digest out as text.
 */
#include "platform/content_hash.h"

#include <cstdint>
#include <nettle/sha2.h>

std::string ContentHash(std::string_view bytes) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    std::uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&context, sizeof digest, digest);
    constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : digest) {
        // The high half goes first and zeros stay, so 0x0a gives "0a" and the length never varies.
        text += Hex[byte >> 4];
        text += Hex[byte & 0x0f];
    }
    return text;
}
