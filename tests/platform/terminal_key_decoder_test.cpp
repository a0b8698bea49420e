/*
 * Checks how raw terminal bytes become key codes, and how pastes, dropped keys and cut sequences
 * are handled. Bytes go in through Feed, one call standing for one read, and Next is called until
 * it returns 0. Next(false) means more input may follow, so an unfinished sequence is held;
 * Next(true) means the input has settled, so what is held must be resolved or dropped. A table
 * covers single sequences, a generated burst covers read boundaries, and the last tests check the
 * escape sequence table itself.
 */
#include "platform/terminal_key_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "key_burst.h"
#include "platform/key_codes.h"

namespace {
// Feeds each part as if it came in its own read, then lets the input settle.
std::vector<int> Decode(const std::vector<std::string>& parts) {
    TerminalKeyDecoder decoder;
    std::vector<int> keys;
    for (const std::string& part : parts) {
        decoder.Feed(part);
        while (int key = decoder.Next(false)) keys.push_back(key);
    }
    while (int key = decoder.Next(true)) keys.push_back(key);
    // Once settled, nothing may stay behind, whether it became a key or was dropped.
    EXPECT_FALSE(decoder.HasPending());
    return keys;
}

// One row of the table: each string in parts is a separate read, keys is the full expected result,
// and name becomes part of the test's name.
struct Case {
    const char* name;
    std::vector<std::string> parts;
    std::vector<int> keys;
};

using K = std::vector<int>;

// Characters with a glyph in code page 437 give that page's code: C3 A9 is e acute, 0x82, so 130.
// Bad bytes are dropped without taking good ones along: in FF C3 ( 80 z the lead byte C3 is cut
// off by the bracket, which survives, and the stray 80 vanishes. E0 83 A9 would spell e acute in
// three bytes where two suffice, so it is refused. Literals are split after a hex escape where the
// next character is a hex digit, since "\x1bc" would read as one escape.
const Case Cases[] = {
    {"csi arrows", {"\x1b[A\x1b[B\x1b[D\x1b[C"}, K{Key::Up, Key::Down, Key::Left, Key::Right}},
    {"ss3 arrows", {"\x1bOA\x1bOB\x1bOD\x1bOC"}, K{Key::Up, Key::Down, Key::Left, Key::Right}},
    {"home forms", {"\x1b[H\x1bOH\x1b[1~\x1b[7~"}, K{Key::Home, Key::Home, Key::Home, Key::Home}},
    {"end forms", {"\x1b[F\x1bOF\x1b[4~\x1b[8~"}, K{Key::End, Key::End, Key::End, Key::End}},
    {"page, ins, del", {"\x1b[5~\x1b[6~\x1b[2~\x1b[3~"}, K{Key::PgUp, Key::PgDn, Key::Ins, Key::Del}},
    {"f1 forms", {"\x1bOP\x1b[11~\x1b[[A"}, K{Key::F1, Key::F1, Key::F1}},
    {"f1 to f4 vt100",
     {"\x1bOP\x1bOQ\x1bOR\x1bOS"},
     K{Key::Function(1), Key::Function(2), Key::Function(3), Key::Function(4)}},
    {"f1 to f5 linux console",
     {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"},
     K{Key::Function(1), Key::Function(2), Key::Function(3), Key::Function(4), Key::Function(5)}},
    {"f5 to f10",
     {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"},
     K{Key::Function(5), Key::Function(6), Key::Function(7), Key::Function(8), Key::Function(9),
       Key::F10}},
    {"modified keys count as plain",
     {"\x1b[1;5A\x1b[3;2~\x1b[1;2P\x1b[5;3~"},
     K{Key::Up, Key::Del, Key::F1, Key::PgUp}},
    {"alt letters either case",
     {"\x1b"
      "c",
      "\x1bR"},
     K{Key::AltC, Key::AltR}},
    {"lone esc", {"\x1b"}, K{Key::Esc}},
    {"two escs", {"\x1b\x1b"}, K{Key::Esc, Key::Esc}},
    {"esc then a sequence", {"\x1b\x1b[A"}, K{Key::Esc, Key::Up}},
    {"alt-o once settled", {"\x1bO"}, K{Key::AltLetter('O')}},
    {"utf-8 e acute", {"\xc3\xa9"}, K{130}},
    {"utf-8 split across reads", {"\xc3", "\xa9", "\xc3\xbc"}, K{130, 129}},
    {"box drawing typed", {"\xe2\x94\x82"}, K{179}},
    {"no glyph in the page is a unicode key",
     {"\xe2\x82\xac"
      "a"},
     K{Key::Unicode(U'\u20ac'), 'a'}},
    {"control glyphs are unicode keys",
     {"\xe2\x98\xba"
      "b"},
     K{Key::Unicode(U'\u263a'), 'b'}},
    {"cyrillic and wide characters",
     {"\xd0\x9e\xe6\x97\xa5"},
     K{Key::Unicode(U'\u041e'), Key::Unicode(U'\u65e5')}},
    {"c1 controls are no keys",
     {"\xc2\x9b"
      "c"},
     K{'c'}},
    {"invalid utf-8 is ignored", {"\xff\xc3(\x80z"}, K{'(', 'z'}},
    {"overlong utf-8 is ignored",
     {"\xe0\x83\xa9"
      "c"},
     K{'c'}},
    {"cut utf-8 is dropped once settled", {"\xe2\x94"}, K{}},
    {"backspace forms", {"\x7f\x08"}, K{Key::Backspace, Key::Backspace}},
    {"enter forms", {"\r\n"}, K{Key::Enter, Key::Enter}},
    {"tab and ctrl letters", {"\t\x01\x05\x1a"}, K{Key::Tab, 1, Key::CtrlE, 26}},
    {"nul is no key", {std::string("\0x", 2)}, K{'x'}},
    {"printable text", {"Az ~"}, K{'A', 'z', ' ', '~'}},
    {"sequence split across reads", {"\x1b", "[", "1", "1~"}, K{Key::F1}},
    {"linux f1 split after the second bracket", {"\x1b[[", "A"}, K{Key::F1}},
    {"unknown csi swallowed whole", {"\x1b[99zq"}, K{'q'}},
    {"a paste is one input, not keys", {"\x1b[200~ad\x1b[201~"}, K{Key::Paste}},
    {"a paste end alone is no key", {"\x1b[201~x"}, K{'x'}},
    {"mouse report swallowed",
     {"\x1b[<0;12;5M"
      "m"},
     K{'m'}},
    {"device reply swallowed", {"\x1b[?1;2c"}, K{}},
    {"colour report ended by bel swallowed",
     {"\x1b]11;rgb:0000/0000/0000\a"
      "e"},
     K{'e'}},
    {"title report ended by st swallowed", {"\x1b]l", "title\x1b", "\\f"}, K{'f'}},
    {"cut report dropped once settled", {"\x1b]11;rgb"}, K{}},
    {"unknown ss3 swallowed", {"\x1bO5Zk"}, K{'k'}},
    {"alt with a digit swallowed",
     {"\x1b"
      "1"
      "d"},
     K{'d'}},
    {"broken-off csi dropped, next key kept", {"\x1b[1;\x1b[B"}, K{Key::Down}},
    {"cut csi dropped once settled", {"\x1b[1;5"}, K{}},
    {"keys in one read", {"\x1b[Aq\x1b[6~\x1b"}, K{Key::Up, 'q', Key::PgDn, Key::Esc}},
};

class DecoderCases : public testing::TestWithParam<Case> {};

TEST_P(DecoderCases, DecodesToPcCodes) { EXPECT_EQ(Decode(GetParam().parts), GetParam().keys); }

// Test names may hold only letters, digits and underscores, so "f1 forms" becomes "f1_forms". They
// must also be unique: two case names differing just in punctuation would clash.
INSTANTIATE_TEST_SUITE_P(Bytes, DecoderCases, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (char c : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(TerminalKeyDecoder, WaitsWhileASequenceMayContinue) {
    // Each start is a beginning that more bytes could complete, so no key may come out yet, and
    // HasPending must say that something is held.
    for (std::string start : {"\x1b", "\x1b[", "\x1b[1", "\x1b[1;5", "\x1bO", "\x1b[[", "\xc3"}) {
        TerminalKeyDecoder decoder;
        decoder.Feed(start);
        // The message leaves out the first byte, so that no raw Esc reaches the terminal showing
        // the failure.
        EXPECT_EQ(decoder.Next(false), 0) << start.substr(1);
        EXPECT_TRUE(decoder.HasPending()) << start.substr(1);
    }
}

// Feeds the burst in reads of `size` bytes after a first read of `first` bytes,
// taking keys after every read as the keyboard does while input flows.
std::vector<int> DecodeInReads(const std::string& bytes, std::size_t first, std::size_t size) {
    TerminalKeyDecoder decoder;
    std::vector<int> keys;
    // The step adds the old n before n becomes size: with first 5 and size 512 the reads begin at
    // 0, 5 and 517. Both must be at least 1 or the loop would not advance; substr shortens the
    // last read.
    for (std::size_t at = 0, n = first; at < bytes.size(); at += n, n = size) {
        decoder.Feed(std::string_view(bytes).substr(at, n));
        while (int key = decoder.Next(false)) keys.push_back(key);
    }
    while (int key = decoder.Next(true)) keys.push_back(key);
    return keys;
}

TEST(TerminalKeyDecoder, ABurstDecodesToTheKeysSentWhereverTheReadsEnd) {
    KeyBurst burst = MakeKeyBurst(3000);
    // Each step moves the later 512-byte boundaries along by one byte, so they fall at different
    // places within the sequences.
    for (std::size_t first = 1; first <= 300; ++first)
        ASSERT_EQ(DecodeInReads(burst.Bytes, first, 512), burst.Keys) << "first read " << first;
    // Short reads cut the burst many times over; at size 1 each byte comes alone.
    for (std::size_t size = 1; size <= 16; ++size)
        ASSERT_EQ(DecodeInReads(burst.Bytes, size, size), burst.Keys) << "reads of " << size;
}

// The drop covers a, b and the begun sequence. The D that arrives later completes that sequence
// and must not show up as a letter, while q is a key again. The last Esc [ B proves that the
// dropping has ended.
TEST(TerminalKeyDecoder, DroppedKeysTakeTheRestOfTheirSequenceWithThem) {
    TerminalKeyDecoder decoder;
    decoder.Feed("ab\x1b[");
    decoder.DropKeys();
    EXPECT_EQ(decoder.Next(false), 0);
    decoder.Feed("Dq\x1b[");
    EXPECT_EQ(decoder.Next(false), 'q');
    decoder.Feed("B");
    EXPECT_EQ(decoder.Next(false), Key::Down);
}

// Settling must end the drop without giving Esc. The x that follows is then a plain key, neither
// swallowed nor read as Alt with a letter.
TEST(TerminalKeyDecoder, ADroppedLoneEscStaysDropped) {
    TerminalKeyDecoder decoder;
    decoder.Feed("\x1b");
    decoder.DropKeys();
    EXPECT_EQ(decoder.Next(true), 0);
    decoder.Feed("x");
    EXPECT_EQ(decoder.Next(true), 'x');
}

// What a paste amid keys decodes to: keys, with each paste's text in its place.
std::vector<std::string> DecodeWithPastes(const std::vector<std::string>& parts) {
    TerminalKeyDecoder decoder;
    std::vector<std::string> got;
    // Fetches a paste's text as soon as its key comes out, before Next runs again. Other keys
    // become decimal text, so q is "113" and both kinds fit one list.
    auto take = [&](int key) {
        got.push_back(key == Key::Paste ? "paste:" + decoder.TakePaste() : std::to_string(key));
    };
    for (const std::string& part : parts) {
        decoder.Feed(part);
        while (int key = decoder.Next(false)) take(key);
    }
    while (int key = decoder.Next(true)) take(key);
    EXPECT_FALSE(decoder.HasPending());
    return got;
}

// The paste's text holds what a terminal pastes: UTF-8 (as code page 437, '?'
// where the page has no glyph), line breaks, escapes and what looks like the
// start of the end mark.
TEST(TerminalKeyDecoder, APasteSplitAcrossReadsAnywhereIsOneInput) {
    const std::string text = "caf\xc3\xa9 \xe2\x82\xac\r\nline\x1b[A\x1b[201x\x1b[20~";
    // The same bytes as text: the paste must come through unchanged. Its last two escapes share
    // five and four bytes with the end mark, so a decoder that holds them back as a possible end
    // must return them to the text.
    const std::string pasted = "caf\xc3\xa9 \xe2\x82\xac\r\nline\x1b[A\x1b[201x\x1b[20~";
    const std::string bytes = "q\x1b[200~" + text + "\x1b[201~\x1b[Bd";
    const std::vector<std::string> want = {"113", "paste:" + pasted, std::to_string(Key::Down), "100"};
    // Both parts are non-empty, and the cut passes through the start mark, the text and the end
    // mark in turn.
    for (std::size_t cut = 1; cut < bytes.size(); ++cut)
        ASSERT_EQ(DecodeWithPastes({bytes.substr(0, cut), bytes.substr(cut)}), want) << "cut at " << cut;
    std::vector<std::string> single;
    for (char c : bytes) single.emplace_back(1, c);
    EXPECT_EQ(DecodeWithPastes(single), want);
}

// A huge paste keeps a bounded part of its text and never holds back the
// keys after it.
TEST(TerminalKeyDecoder, AHugePasteKeepsABoundedText) {
    TerminalKeyDecoder decoder;
    decoder.Feed("\x1b[200~");
    const std::string block(4096, 'p');
    // Feeds 256 blocks of 4096 bytes, 1,048,576 in all. No key may come out before the end mark,
    // and the comparison below needs PasteKeep to be no larger than that total.
    for (int i = 0; i < 256; ++i) {
        decoder.Feed(block);
        ASSERT_EQ(decoder.Next(false), 0);
    }
    decoder.Feed("\x1b[201~k");
    EXPECT_EQ(decoder.Next(false), Key::Paste);
    EXPECT_EQ(decoder.TakePaste(), std::string(TerminalKeyDecoder::PasteKeep, 'p'));
    EXPECT_EQ(decoder.Next(false), 'k');
}

// A paste whose end mark never comes ends when the input settles, and what
// follows is keys again.
TEST(TerminalKeyDecoder, APasteWithoutItsEndEndsWhenTheInputSettles) {
    TerminalKeyDecoder decoder;
    // The text ends in the first four bytes of an end mark. While more may come they are
    // undecided; once settled they count as pasted text.
    decoder.Feed("\x1b[200~abc\x1b[20");
    EXPECT_EQ(decoder.Next(false), 0);
    EXPECT_TRUE(decoder.InPaste());
    EXPECT_EQ(decoder.Next(true), Key::Paste);
    EXPECT_EQ(decoder.TakePaste(), "abc\x1b[20");
    decoder.Feed("d");
    EXPECT_EQ(decoder.Next(false), 'd');
}

// Dropping keys drops the paste on its way too, also its rest still to come.
TEST(TerminalKeyDecoder, DroppingKeysDropsAPasteUnderWay) {
    TerminalKeyDecoder decoder;
    decoder.Feed("a\x1b[200~one");
    decoder.DropKeys();
    // The end mark is itself split, so the drop must last until the ~ of the next read. After it x
    // is a key, and the next paste arrives whole.
    decoder.Feed("two\x1b[201");
    EXPECT_EQ(decoder.Next(false), 0);
    decoder.Feed("~x\x1b[200~three\x1b[201~");
    EXPECT_EQ(decoder.Next(false), 'x');
    EXPECT_EQ(decoder.Next(false), Key::Paste);
    EXPECT_EQ(decoder.TakePaste(), "three");
    // Here the drop falls inside the start mark. The decoder must still recognise the paste when
    // 00~ completes the mark, or "four" would come out as keys.
    decoder.Feed("\x1b[2");
    decoder.DropKeys();
    decoder.Feed("00~four\x1b[201~y");
    EXPECT_EQ(decoder.Next(false), 'y');
}

TEST(EscapeSequenceTable, EveryEntryDecodesToItsKey) {
    for (const EscapeSequence& entry : EscapeSequences()) {
        // Stops here on an empty entry, because the index and substr(1) below need at least one
        // byte.
        ASSERT_FALSE(entry.Bytes.empty());
        EXPECT_EQ(entry.Bytes[0], '\x1b');
        EXPECT_EQ(Decode({std::string(entry.Bytes)}), K{entry.Key}) << entry.Bytes.substr(1);
    }
}

// If one entry began another, the decoder could not tell whether the shorter one was complete.
// Entries are compared by address, so just the entry itself is skipped, and two entries with equal
// bytes fail as well.
TEST(EscapeSequenceTable, NoEntryBeginsAnother) {
    for (const EscapeSequence& a : EscapeSequences()) {
        for (const EscapeSequence& b : EscapeSequences()) {
            if (&a != &b) {
                EXPECT_FALSE(b.Bytes.starts_with(a.Bytes)) << a.Bytes.substr(1);
            }
        }
    }
}
}  // namespace
