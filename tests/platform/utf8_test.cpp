/*
 * Feeds well-formed, broken and unfinished byte strings to the UTF-8 reader and compares the
 * results with hand-written tables. Reading goes step by step: Front tells what stands at the
 * start of the text and how many bytes it used, and Steps cuts that many off until nothing is
 * left. Other tests tie this reading to code page 437, which gives a stray byte its glyph and is
 * the target of FromUtf8.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace {

// How the text is read, one step at a time: "U+00E9" for a character,
// "E2" for a byte that stands alone.
std::vector<std::string> Steps(std::string_view text) {
    std::vector<std::string> steps;
    while (!text.empty()) {
        // Used must be at least 1 even for a broken byte, or the loop would not end.
        Utf8::Char c = Utf8::Front(text);
        char step[16];
        // A lone byte is printed from the text, since Code then holds its code page glyph and not
        // the byte.
        if (c.Valid) std::snprintf(step, sizeof step, "U+%04X", static_cast<unsigned>(c.Code));
        else std::snprintf(step, sizeof step, "%02X", static_cast<unsigned char>(text[0]));
        steps.emplace_back(step);
        text.remove_prefix(c.Used);
    }
    return steps;
}

using S = std::vector<std::string>;

TEST(Utf8, WellFormedSequencesAreCharactersAndEveryOtherByteStandsAlone) {
    struct Case {
        const char* what;
        std::string_view bytes;
        S steps;
    };
    // The nul needs its length given, or the view would end before it. Literals are split before
    // an "a" because the hex escape would take it in as one more digit.
    const Case cases[] = {
        {"ascii", "a~", S{"U+0061", "U+007E"}},
        {"two bytes", "\xC3\xA9", S{"U+00E9"}},
        {"three bytes", "\xE2\x94\x82", S{"U+2502"}},
        {"four bytes", "\xF0\x9F\x98\x80", S{"U+1F600"}},
        {"the last code point", "\xF4\x8F\xBF\xBF", S{"U+10FFFF"}},
        {"just below the surrogates", "\xED\x9F\xBF", S{"U+D7FF"}},
        {"a nul is a character", std::string_view("\0", 1), S{"U+0000"}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", S{"F4", "90", "80", "80"}},
        {"overlong slash", "\xC0\xAF", S{"C0", "AF"}},
        {"overlong three bytes", "\xE0\x80\xAF", S{"E0", "80", "AF"}},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", S{"F0", "8F", "BF", "BF"}},
        {"a surrogate", "\xED\xA0\x80", S{"ED", "A0", "80"}},
        {"a continuation alone",
         "\x80"
         "a",
         S{"80", "U+0061"}},
        {"a sequence broken off",
         "\xE2\x82"
         "a",
         S{"E2", "82", "U+0061"}},
        {"a sequence cut by the end", "a\xF0\x9F\x98", S{"U+0061", "F0", "9F", "98"}},
        {"bytes that lead nothing", "\xF5\xFF", S{"F5", "FF"}},
        {"latin-1 text", "caf\xE9!", S{"U+0063", "U+0061", "U+0066", "E9", "U+0021"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Steps(c.bytes), c.steps) << c.what;
}

TEST(Utf8, ALoneByteIsItsCodePageGlyph) {
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        Utf8::Char c = Utf8::Front(std::string(1, static_cast<char>(byte)));
        EXPECT_FALSE(c.Valid) << byte;
        EXPECT_EQ(c.Used, 1u) << byte;
        EXPECT_TRUE(c.Code == Cp437::ToUnicode(static_cast<std::uint8_t>(byte))) << byte;
    }
}

// A read may end inside a character; only the start of one that can still
// be well-formed is worth waiting for.
TEST(Utf8, OnlyAStartThatCanStillBeWellFormedIsUnfinished) {
    struct Case {
        std::string_view bytes;
        bool unfinished;
    };
    // E0 80 could only go on to an overlong form, ED A0 to a surrogate and F4 90 to a code past
    // U+10FFFF, while F4 8F may still become U+10FFFF.
    const Case cases[] = {
        {"\xC3", true},
        {"\xE2\x82", true},
        {"\xF0\x9F\x98", true},
        {"\xF4\x8F", true},
        {"\xC3\xA9", false},
        {"\xE0\x80", false},
        {"\xED\xA0", false},
        {"\xF4\x90", false},
        {"\xE2"
         "a",
         false},
        {"\x80", false},
        {"\xFF", false},
        {"a", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8::Unfinished(c.bytes), c.unfinished) << ::testing::PrintToString(c.bytes);
}

TEST(Utf8, ControlsAreTheC0AndC1RangesAndDel) {
    // Together with the next loop this tests both sides of the edges 1F/20, 7E/7F and 9F/A0.
    for (unsigned code : {0x00, 0x0A, 0x1B, 0x1F, 0x7F, 0x80, 0x9B, 0x9F})
        EXPECT_TRUE(Utf8::IsControl(code)) << code;
    for (unsigned code : {0x20, 0x7E, 0xA0, 0xE9, 0x2502}) EXPECT_FALSE(Utf8::IsControl(code)) << code;
}

// Each byte that is no UTF-8 takes a place of its own, so broken names keep
// their length on the screen.
TEST(Utf8, CodePageTextGetsAQuestionMarkForEachByteThatIsNoUtf8) {
    // Nine bytes in, eight out: two marks for E2 82, three for the surrogate, and e acute becomes
    // the single byte 82.
    EXPECT_EQ(Cp437::FromUtf8("\xE2\x82"
                              "a\xED\xA0\x80"
                              "b\xC3\xA9"),
              "??a???b\x82");
}

}  // namespace
