/*
 * Checks LineReader and BlockWriter on real descriptors, with buffers small enough that lines and
 * line ends fall across their edges. The reader hands a line out in pieces, which ReadLines joins
 * before comparing. The writer gathers pieces into blocks, and the file must equal the same pieces
 * strung together. Both keep an error to be asked for afterwards.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "formatter/block_writer.h"
#include "formatter/line_reader.h"
#include "plix_harness.h"

namespace {

using plix_test::TempDir;

// All lines of a file as the reader hands them out, pieces joined.
std::vector<std::string> ReadLines(const std::string& path, size_t bufferSize) {
    const int fd = open(path.c_str(), O_RDONLY);
    LineReader reader(fd, bufferSize);
    std::vector<std::string> lines;
    // Asking before each line keeps a final line end from adding an empty line.
    while (!reader.AtEnd()) {
        std::string line;
        bool last = false;
        while (!last) line += reader.NextPiece(last);
        lines.push_back(line);
    }
    close(fd);
    return lines;
}

TEST(PlixLineReader, SameLinesWhateverTheBufferSize) {
    TempDir dir;
    const std::string longLine(1000, 'x');
    // A CR inside a line is text, but one before an LF or at the very end of the source is
    // dropped.
    dir.Write("src", "one\r\ntwo\n\n" + longLine + "\r\nlone\rcr\nlast\r");
    const std::vector<std::string> expected = {"one", "two", "", longLine, "lone\rcr", "last"};
    for (const size_t size : {2u, 3u, 4u, 7u, 64u, 1001u, 1002u, 128u * 1024u}) {
        EXPECT_EQ(ReadLines(dir / "src", size), expected) << "buffer " << size;
    }
}

TEST(PlixLineReader, CarriageReturnAtABufferEdge) {
    TempDir dir;
    // With size 4 the first CR is the last byte of one buffer and its LF the first of the next.
    dir.Write("src", "abc\r\ndef\r\r\n");
    for (const size_t size : {2u, 3u, 4u, 5u, 6u}) {
        EXPECT_EQ(ReadLines(dir / "src", size), (std::vector<std::string>{"abc", "def\r"})) << size;
    }
}

TEST(PlixLineReader, EmptyFileIsAtEndButStillGivesOneEmptyLine) {
    TempDir dir;
    dir.Write("empty", "");
    const int fd = open((dir / "empty").c_str(), O_RDONLY);
    LineReader reader(fd);
    bool last = false;
    EXPECT_EQ(reader.NextPiece(last), "");
    EXPECT_TRUE(last);
    EXPECT_TRUE(reader.AtEnd());
    close(fd);
}

TEST(PlixLineReader, ReadErrorEndsTheSource) {
    TempDir dir;
    // A directory opens for reading, but read fails on it with EISDIR.
    const int fd = open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
    LineReader reader(fd);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.Error(), EISDIR);
    close(fd);
}

TEST(PlixBlockWriter, KeepsOrderAcrossBlockEdgesAndLargePieces) {
    TempDir dir;
    const int fd = open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The first two pieces fill 7 of the 8 bytes; the next has 23, more than two whole blocks.
    BlockWriter writer(fd, 8);
    std::string expected;
    for (const std::string piece : {"ab", "cdefg", "hijklmnopqrstuvwxyz0123", "4", "", "56789ABCDEF"}) {
        writer.Put(piece);
        expected += piece;
    }
    writer.PutLine("end");
    expected += "end\r\n";
    writer.Flush();
    close(fd);
    EXPECT_EQ(writer.Error(), 0);
    EXPECT_EQ(dir.Read("out"), expected);
    EXPECT_GT(writer.Blocks(), 1u);
}

TEST(PlixBlockWriter, FirstFailureIsKept) {
    // Every write to this device fails with ENOSPC.
    const int fd = open("/dev/full", O_WRONLY);
    ASSERT_GE(fd, 0);
    BlockWriter writer(fd, 16);
    writer.Put(std::string(100, 'x'));
    writer.Flush();
    close(fd);
    EXPECT_EQ(writer.Error(), ENOSPC);
}

}  // namespace
