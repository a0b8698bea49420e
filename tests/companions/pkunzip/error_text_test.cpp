// What goes wrong with an archive is said in words that fit it, without a
// reason of the system's that has nothing to do with it.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "crafted_archive.h"
#include "pkunzip_harness.h"

namespace pkunzip_test {
namespace {

// Two files stored by zip, the method of both set to 9 (Deflate64) in every header.
const std::string Deflate64Zip =
    "seq 1 3000 > b.txt && echo hello > a.txt && zip -q0 stored.zip a.txt b.txt && python3 -c '\n"
    "import struct\n"
    "data = bytearray(open(\"stored.zip\", \"rb\").read())\n"
    "for signature, at in ((b\"PK\\x03\\x04\", 8), (b\"PK\\x01\\x02\", 10)):\n"
    "    i = data.find(signature)\n"
    "    while i >= 0:\n"
    "        data[i + at:i + at + 2] = struct.pack(\"<H\", 9)\n"
    "        i = data.find(signature, i + 4)\n"
    "open(\"case.zip\", \"wb\").write(data)\n"
    "'";

// A zip archive cut off where its central directory begins.
const std::string LocalHeadersOnly =
    "seq 1 3000 > b.txt && echo hello > a.txt && zip -q whole.zip a.txt b.txt && python3 -c '\n"
    "data = open(\"whole.zip\", \"rb\").read()\n"
    "open(\"case.zip\", \"wb\").write(data[:data.find(b\"PK\\x01\\x02\")])\n"
    "'";

// Deflated data with bytes in the middle overwritten.
const std::string DamagedDeflate =
    "seq 1 3000 > b.txt && zip -q whole.zip b.txt && python3 -c '\n"
    "data = bytearray(open(\"whole.zip\", \"rb\").read())\n"
    "at = data.find(b\"b.txt\") + 40\n"
    "data[at:at + 20] = b\"\\xff\" * 20\n"
    "open(\"case.zip\", \"wb\").write(data)\n"
    "'";

// The expected words may stand anywhere in Err, so complaints about further entries may stand
// beside them, but each line has to carry the program's prefix.
void ExpectFittingWords(const RunResult& run, const std::string& expected) {
    EXPECT_EQ(run.Status, 1) << run.Out << run.Err;
    EXPECT_NE(run.Err.find(expected), std::string::npos) << run.Err;
    // The texts come from strerror, so the check follows the C library's own wording instead of a
    // copy of it.
    for (int unrelated : {EILSEQ, EINVAL})
        EXPECT_EQ(run.Err.find(std::strerror(unrelated)), std::string::npos) << run.Err;
    EXPECT_EQ(run.Err.find("unknown error"), std::string::npos) << run.Err;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. An empty Err would skip the loop, but the search for the expected words has failed by
    // then.
    for (const std::string& line : Lines(run.Err)) EXPECT_EQ(line.rfind("PKUNZIP: ", 0), 0u) << line;
}

TEST(PkunzipErrorText, EachFailureSaysWhatIsWrong) {
    struct Case {
        std::string Name, Make, Expected;
    };
    // An expected text that ends in a newline fixes the line to its end; the other two leave open
    // what follows. In the Deflate64 archive both files have the changed method, and only the
    // message for a.txt is required.
    const Case cases[] = {
        {"Deflate64", Deflate64Zip,
         "PKUNZIP: a.txt: Unsupported ZIP compression method (9: deflation-64-bit)"},
        {"local headers only", LocalHeadersOnly,
         "PKUNZIP: case.zip: a zip archive without its central directory: cut short or damaged\n"},
        {"damaged deflated data", DamagedDeflate,
         "PKUNZIP: b.txt: ZIP decompression failed: the compressed data is damaged"},
    };
    for (const Case& c : cases) {
        // The first list spells out its type so that the loop can deduce it, and the second is
        // converted to match. Unpacking and testing must give the same message.
        for (std::vector<std::string> args :
             {std::vector<std::string>{"case.zip", "out"}, {"-t", "case.zip"}}) {
            SCOPED_TRACE(c.Name + " " + args[0]);
            TempDir dir;
            Shell(dir.Root(), c.Make);
            ExpectFittingWords(Pkunzip(args, In(dir.Root())), c.Expected);
        }
    }
}

TEST(PkunzipErrorText, ASevenZipArchiveCutShortSaysSo) {
    TempDir dir;
    WriteCraftedArchive(dir.Path("whole.7z"), Format::SevenZip,
                        {File("x.txt", "x"), File("y.txt", "y")});
    // A 7z file starts with a 32-byte header that points to the archive's listing near the end.
    // Forty bytes keep that start, so the format can still be told, and lose the listing.
    dir.Write("cut.7z", dir.Read("whole.7z").substr(0, 40));
    for (std::vector<std::string> args : {std::vector<std::string>{"cut.7z", "out"}, {"-t", "cut.7z"}}) {
        SCOPED_TRACE(args[0]);
        ExpectFittingWords(Pkunzip(args, In(dir.Root())), "PKUNZIP: cut.7z: the archive ends too soon");
    }
}

}  // namespace
}  // namespace pkunzip_test
