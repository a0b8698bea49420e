#include "viewer/char_pattern.h"

#include <algorithm>
#include <cstring>
#include <cwctype>

#include "platform/ascii_case.h"
#include "platform/utf8.h"
#include "viewer/byte_scan.h"

namespace {
std::string Encoded(char32_t code) {
    std::string bytes;
    Utf8::Append(bytes, code);
    return bytes;
}

// The character as the pattern gives it and its other cases of the same
// length. ASCII letters fold only with each other, whatever the locale says.
std::vector<std::string> FormsOf(const Utf8::Char& c, std::string_view bytes) {
    std::vector<std::string> forms{std::string(bytes)};
    if (!c.Valid) return forms;
    auto add = [&](char32_t other) {
        std::string form = Encoded(other);
        if (form.size() == bytes.size() && std::find(forms.begin(), forms.end(), form) == forms.end())
            forms.push_back(form);
    };
    if (c.Code < 0x80) {
        char ascii = static_cast<char>(c.Code);
        add(static_cast<unsigned char>(AsciiLower(ascii)));
        add(static_cast<unsigned char>(AsciiUpper(ascii)));
        return forms;
    }
    auto wide = static_cast<wint_t>(c.Code);
    add(static_cast<char32_t>(std::towlower(wide)));
    add(static_cast<char32_t>(std::towupper(wide)));
    return forms;
}
}  // namespace

bool CharPattern::Needed(std::string_view pattern) {
    return std::any_of(pattern.begin(), pattern.end(),
                       [](char c) { return c == '?' || static_cast<unsigned char>(c) >= 0x80; });
}

CharPattern::CharPattern(std::string_view utf8) {
    while (!utf8.empty()) {
        Utf8::Char c = Utf8::Front(utf8);
        Place place;
        if (c.Valid && c.Code == U'?') {
            place.Any = true;
            minLength_ += 1;
            maxLength_ += 4;
        } else {
            place.Forms = FormsOf(c, utf8.substr(0, c.Used));
            minLength_ += c.Used;
            maxLength_ += c.Used;
        }
        places_.push_back(std::move(place));
        utf8.remove_prefix(c.Used);
    }
}

bool CharPattern::MatchesAt(std::string_view bytes, std::size_t at) const {
    for (const Place& place : places_) {
        if (at >= bytes.size()) return false;
        if (place.Any) {
            at += Utf8::Front(bytes.substr(at)).Used;
            continue;
        }
        std::size_t length = place.Forms.front().size();
        if (bytes.size() - at < length) return false;
        bool same = std::any_of(place.Forms.begin(), place.Forms.end(), [&](const std::string& form) {
            return std::memcmp(bytes.data() + at, form.data(), length) == 0;
        });
        if (!same) return false;
        at += length;
    }
    return true;
}

// Candidates come from a scan for the last byte of the first character,
// which tells letters of one script apart where their first bytes do not;
// a pattern that opens with '?', or with three forms, tries every start.
std::size_t CharPattern::Find(std::string_view bytes) const {
    if (places_.empty()) return 0;
    if (minLength_ > bytes.size()) return std::string_view::npos;
    std::size_t last = bytes.size() - minLength_;  // the last start a match may have
    const Place& lead = places_.front();
    if (lead.Any || lead.Forms.size() > 2) {
        for (std::size_t at = 0; at <= last; ++at)
            if (MatchesAt(bytes, at)) return at;
        return std::string_view::npos;
    }
    std::size_t offset = lead.Forms.front().size() - 1;
    char a = lead.Forms.front().back();
    char b = lead.Forms.back().back();
    for (std::size_t from = offset; from <= last + offset;) {
        const char* hit = FindEitherByte(bytes.data() + from, last + offset + 1 - from, a, b);
        if (hit == nullptr) break;
        std::size_t at = static_cast<std::size_t>(hit - bytes.data()) - offset;
        if (MatchesAt(bytes, at)) return at;
        from = at + offset + 1;
    }
    return std::string_view::npos;
}
