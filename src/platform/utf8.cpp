#include "platform/utf8.h"

#include "platform/cp437.h"

namespace Utf8 {
namespace {
// How long a sequence its first byte starts (0: none), and the range its second
// byte must lie in; the narrow ranges after E0, ED, F0 and F4 are what shut
// out overlong forms, surrogates and values past U+10FFFF.
struct Lead {
    std::size_t Length;
    unsigned char Low = 0x80;
    unsigned char High = 0xBF;
};

Lead LeadOf(unsigned char first) {
    if (first < 0x80) return {1};
    if (first < 0xC2) return {0};
    if (first < 0xE0) return {2};
    if (first == 0xE0) return {3, 0xA0};
    if (first == 0xED) return {3, 0x80, 0x9F};
    if (first < 0xF0) return {3};
    if (first == 0xF0) return {4, 0x90};
    if (first < 0xF4) return {4};
    if (first == 0xF4) return {4, 0x80, 0x8F};
    return {0};
}

// How many bytes at the front, the first included, can belong to its sequence.
std::size_t Fitting(std::string_view bytes, const Lead& lead) {
    std::size_t k = 1;
    for (; k < lead.Length && k < bytes.size(); ++k) {
        auto next = static_cast<unsigned char>(bytes[k]);
        unsigned char low = k == 1 ? lead.Low : 0x80;
        unsigned char high = k == 1 ? lead.High : 0xBF;
        if (next < low || next > high) break;
    }
    return k;
}
}  // namespace

Char Front(std::string_view bytes) {
    auto first = static_cast<unsigned char>(bytes[0]);
    Lead lead = LeadOf(first);
    if (lead.Length == 0 || Fitting(bytes, lead) < lead.Length)
        return {1, Cp437::ToUnicode(first), false};
    char32_t code = lead.Length == 1 ? first : first & (0x7F >> lead.Length);
    for (std::size_t k = 1; k < lead.Length; ++k) code = (code << 6) | (bytes[k] & 0x3F);
    return {lead.Length, code, true};
}

bool Unfinished(std::string_view bytes) {
    if (bytes.empty()) return false;
    Lead lead = LeadOf(static_cast<unsigned char>(bytes[0]));
    return bytes.size() < lead.Length && Fitting(bytes, lead) == bytes.size();
}

bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
}  // namespace Utf8
