#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A search pattern read as UTF-8 characters: '?' matches one character of
// the text (a UTF-8 sequence, or one byte that is no UTF-8), and a letter
// matches its other case too where that case takes as many bytes, so each
// character of the pattern spans a fixed number of bytes. A pattern of ASCII
// without '?' needs none of this: bytes compare as they are.
class CharPattern {
public:
    explicit CharPattern(std::string_view utf8);
    // True when bytes alone cannot match `pattern` as characters.
    static bool Needed(std::string_view pattern);
    // The most bytes a match can take: each '?' up to a 4-byte character.
    std::size_t MaxLength() const { return maxLength_; }
    // The first start in `bytes` of a match, or npos.
    std::size_t Find(std::string_view bytes) const;

private:
    // One character of the pattern: any one character, or one of its forms.
    struct Place {
        bool Any = false;
        std::vector<std::string> Forms;  // all of one length
    };
    bool MatchesAt(std::string_view bytes, std::size_t at) const;
    std::vector<Place> places_;
    std::size_t minLength_ = 0;
    std::size_t maxLength_ = 0;
};
