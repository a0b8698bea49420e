/*
 * Tests the parts of PKZIP by direct calls, without starting the program: reading the command
 * line, completing and trimming names, and producing deflate data. Both deflater tests hand their
 * output to Inflated, where zlib acts as the independent judge that the bytes form exactly one
 * complete stream.
 */
#include <gtest/gtest.h>

#include <random>
#include <zlib.h>

#include "companions/pkzip/chunk_deflater.h"
#include "companions/pkzip/name_list.h"
#include "companions/pkzip/zip_options.h"

namespace {
TEST(ZipCommandLine, OptionsBeforeTheArchiveNamesAfterIt) {
    struct Case {
        std::vector<std::string> args;
        bool valid;
        ZipAction action;
        bool move, recurse;
        int level;
        std::string archive;
        std::vector<std::string> names;
    };
    // Add and level 6 are the defaults. "-MR9" sets move, recurse and level 9 in one word, while
    // "-r" after the archive is just a name. Repeating an action is allowed, but two different
    // ones, or move with delete or view, are refused. The fields after a false are never compared.
    const Case cases[] = {
        {{"arc", "a"}, true, ZipAction::Add, false, false, 6, "arc", {"a"}},
        {{"", "-a", "arc", "@PKTMP.LST"}, true, ZipAction::Add, false, false, 6, "arc", {"@PKTMP.LST"}},
        {{"-MR9", "arc"}, true, ZipAction::Add, true, true, 9, "arc", {}},
        {{"/u", "/0", "arc", "-r"}, true, ZipAction::Update, false, false, 0, "arc", {"-r"}},
        {{"-f", "-F", "/tmp/arc.zip", "x"},
         true,
         ZipAction::Freshen,
         false,
         false,
         6,
         "/tmp/arc.zip",
         {"x"}},
        {{"-mu", "arc"}, true, ZipAction::Update, true, false, 6, "arc", {}},
        {{"--", "-arc"}, true, ZipAction::Add, false, false, 6, "-arc", {}},
        {{"-d", "arc", "x"}, true, ZipAction::Delete, false, false, 6, "arc", {"x"}},
        {{"-v", "arc"}, true, ZipAction::View, false, false, 6, "arc", {}},
        {{"-uf", "arc"}, false, {}, {}, {}, {}, {}, {}},
        {{"-dv", "arc"}, false, {}, {}, {}, {}, {}, {}},
        {{"-md", "arc"}, false, {}, {}, {}, {}, {}, {}},
        {{"-mv", "arc"}, false, {}, {}, {}, {}, {}, {}},
        {{"-k", "arc"}, false, {}, {}, {}, {}, {}, {}},
        {{"-a"}, false, {}, {}, {}, {}, {}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::PrintToString(test.args));
        auto request = ParseZipCommandLine(test.args);
        ASSERT_EQ(request.has_value(), test.valid);
        if (!request) continue;
        EXPECT_EQ(request->Action, test.action);
        EXPECT_EQ(request->Move, test.move);
        EXPECT_EQ(request->Recurse, test.recurse);
        EXPECT_EQ(request->Level, test.level);
        EXPECT_EQ(request->Archive, test.archive);
        EXPECT_EQ(request->Names, test.names);
    }
}

TEST(ZipCommandLine, AnExtensionIsAddedOnlyWhereNoneIs) {
    EXPECT_EQ(WithZipExtension("backup"), "backup.zip");
    EXPECT_EQ(WithZipExtension("backup.arc"), "backup.arc");
    // Only a dot in the last part of the path counts as an extension, whether a slash or a
    // backslash ends the directory.
    EXPECT_EQ(WithZipExtension("dir.d/backup"), "dir.d/backup.zip");
    EXPECT_EQ(WithZipExtension("c:\\old.d\\backup"), "c:\\old.d\\backup.zip");
    EXPECT_EQ(WithZipExtension("C:ARC"), "C:ARC.zip");
}

TEST(ZipNames, TrailingBlanksAndCarriageReturnsGo) {
    EXPECT_EQ(TrimmedName("a.txt       \r"), "a.txt");
    EXPECT_EQ(TrimmedName(" lead\t"), " lead");
    EXPECT_EQ(TrimmedName("   "), "");
}

std::vector<std::uint8_t> Inflated(const std::vector<std::uint8_t>& deflated) {
    z_stream stream{};
    // Negative window bits select raw deflate without the zlib header, the form ZIP entries hold.
    // The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(inflateInit2(&stream, -MAX_WBITS), Z_OK);
    // Z_FINISH wants the whole result in one call, so the buffer must exceed the largest input,
    // 600000 bytes.
    std::vector<std::uint8_t> out(16 << 20);
    stream.next_in = const_cast<Bytef*>(deflated.data());
    stream.avail_in = static_cast<uInt>(deflated.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(stream.avail_in, 0u) << "bytes after the end of the stream";
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return out;
}

// Pieces compressed apart, each with the tail before it as dictionary, join
// into one stream; a piece of noise is stored rather than grown.
TEST(ChunkDeflater, PiecesJoinIntoOneStream) {
    std::mt19937 generator(7);
    std::vector<std::uint8_t> data;
    for (int i = 0; i < 300000; ++i)
        data.push_back(static_cast<std::uint8_t>("abcabd\n"[generator() % 7]));
    for (int i = 0; i < 200000; ++i) data.push_back(static_cast<std::uint8_t>(generator()));
    for (int i = 0; i < 100000; ++i) data.push_back(static_cast<std::uint8_t>("xyz "[i % 4]));
    // 70000 gives nine pieces, the last of 40000 bytes; 100000 makes the fourth and fifth pure
    // noise; 250000 mixes text and noise in its second; 600000 takes everything at once.
    const std::size_t pieceSizes[] = {70000, 100000, 250000, 600000};
    for (std::size_t pieceSize : pieceSizes) {
        SCOPED_TRACE(pieceSize);
        ChunkDeflater deflater(6);
        std::vector<std::uint8_t> joined;
        std::span<const std::uint8_t> all(data);
        for (std::size_t offset = 0; offset < data.size(); offset += pieceSize) {
            std::size_t length = std::min(pieceSize, data.size() - offset);
            // The first piece has nothing before it, so its dictionary is empty. Only the piece
            // that reaches the end of the data is marked last, as an earlier end would leave bytes
            // unread in Inflated.
            std::size_t before = std::min(offset, ChunkDeflater::DictionarySize);
            ASSERT_TRUE(deflater.Compress(all.subspan(offset - before, before),
                                          all.subspan(offset, length), offset + length == data.size(),
                                          joined));
        }
        EXPECT_TRUE(Inflated(joined) == data);
        // The noise cannot shrink below its 200000 bytes, so the other 120000 must cover the
        // 400000 compressible bytes and all block overhead.
        EXPECT_LT(joined.size(), 200000u + 120000u);
    }
}

TEST(ChunkDeflater, StoredBlocksHoldAnyLength) {
    // A stored block's length field has 16 bits, so 65536 needs two blocks and 200000 needs four:
    // three of 65535 and one of 3395. Size 0 still needs a final block, or inflate would never see
    // the end.
    for (std::size_t size : {0, 1, 65535, 65536, 200000}) {
        std::vector<std::uint8_t> data(size, 0x5a), out;
        AppendStoredBlocks(data, true, out);
        EXPECT_TRUE(Inflated(out) == data) << size;
    }
}
}  // namespace
