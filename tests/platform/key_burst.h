#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/key_codes.h"

// What a held key, a paste or a scroll wheel sends in one go: arrows, Home and
// End, function keys, Alt letters and plain text, in the byte forms of several
// terminals, mixed in a fixed pseudo-random order.
struct KeyBurst {
    std::string Bytes;
    std::vector<int> Keys;
};

inline KeyBurst MakeKeyBurst(int count) {
    struct Form {
        const char* bytes;
        int key;
    };
    static const Form Forms[] = {
        {"\x1b[A", Key::Up},
        {"\x1b[B", Key::Down},
        {"\x1b[C", Key::Right},
        {"\x1b[D", Key::Left},
        {"\x1bOA", Key::Up},
        {"\x1bOD", Key::Left},
        {"\x1b[H", Key::Home},
        {"\x1b[F", Key::End},
        {"\x1b[1~", Key::Home},
        {"\x1b[4~", Key::End},
        {"\x1b[5~", Key::PgUp},
        {"\x1b[6~", Key::PgDn},
        {"\x1bOP", Key::F1},
        {"\x1b[11~", Key::F1},
        {"\x1b[[E", Key::Function(5)},
        {"\x1b[21~", Key::F10},
        {"\x1b[1;5C", Key::Right},
        {"\x1b[3;2~", Key::Del},
        {"\x1b"
         "c",
         Key::AltC},
        {"\x1bR", Key::AltR},
        {"d", 'd'},
        {"D", 'D'},
        {"[", '['},
        {"~", '~'},
        {"\xc3\xa9", 130},
        {"\r", Key::Enter},
        {" ", Key::Space},
    };
    constexpr std::uint32_t FormCount = sizeof Forms / sizeof Forms[0];
    KeyBurst burst;
    std::uint32_t state = 12345;
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        const Form& form = Forms[(state >> 16) % FormCount];
        burst.Bytes += form.bytes;
        burst.Keys.push_back(form.key);
    }
    return burst;
}
