/*
 * Characters, code page 437 strings and key codes from small tables go through the folding
 * functions, and only the 26 ASCII letters may change. Bytes from 0x80 up, the terminating zero
 * and the codes of special keys must come back just as they went in.
 */
#include <gtest/gtest.h>

#include "platform/ascii_case.h"
#include "platform/cp437.h"
#include "platform/key_codes.h"

TEST(AsciiCase, OnlyTheLettersFold) {
    struct Case {
        char c, upper, lower;
    };
    // '@' and '[' stand right beside 'A' and 'Z', '`' and '{' right beside 'a' and 'z', so a range
    // test that is off by one fails here.
    const Case cases[] = {
        {'a', 'A', 'a'},          {'z', 'Z', 'z'},          {'A', 'A', 'a'},          {'Z', 'Z', 'z'},
        {'m', 'M', 'm'},          {'@', '@', '@'},          {'[', '[', '['},          {'`', '`', '`'},
        {'{', '{', '{'},          {'1', '1', '1'},          {'\x82', '\x82', '\x82'},  // e acute
        {'\x90', '\x90', '\x90'},                                                      // E acute
        {'\xE1', '\xE1', '\xE1'}, {'\xC1', '\xC1', '\xC1'}, {'\0', '\0', '\0'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AsciiUpper(c.c), c.upper) << static_cast<int>(c.c);
        EXPECT_EQ(AsciiLower(c.c), c.lower) << static_cast<int>(c.c);
    }
    // Inside a static_assert this compiles only while both functions can be evaluated at compile
    // time.
    static_assert(AsciiUpper('q') == 'Q' && AsciiLower('Q') == 'q');
}

TEST(AsciiCase, StringsFoldLetterByLetter) {
    EXPECT_EQ(Cp437::Upper("c:\\Proj\\r\x82sum\x82.txt"), "C:\\PROJ\\R\x82SUM\x82.TXT");
    EXPECT_EQ(Cp437::Lower("C:\\PROJ\\R\x90SUM\x90.TXT"), "c:\\proj\\r\x90sum\x90.txt");
}

TEST(AsciiCase, KeysOfSmallLettersBecomeCapitals) {
    struct Case {
        int key, upper;
    };
    const Case cases[] = {
        {'e', 'E'},
        {'E', 'E'},
        {'z', 'Z'},
        {'{', '{'},
        {Key::CtrlE, Key::CtrlE},
        {Key::Down, Key::Down},
        {Key::AltC, Key::AltC},
        {130, 130},
        {225, 225},
        {Key::None, Key::None},
    };
    for (const Case& c : cases) EXPECT_EQ(Key::UpperCase(c.key), c.upper) << c.key;
}
