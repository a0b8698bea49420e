// -t reads every entry whole and writes nothing; damage of any kind fails it.

#include <gtest/gtest.h>

#include "crafted_archive.h"
#include "pkunzip_harness.h"

namespace pkunzip_test {
namespace {

const std::string Payload = "a payload with a line no other entry holds\n";

// Flips one byte of the first place where `text` is stored.
void Damage(const TempDir& dir, const std::string& archive, const std::string& text) {
    std::string bytes = dir.Read(archive);
    std::size_t at = bytes.find(text);
    ASSERT_NE(at, std::string::npos);
    bytes[at + 5] ^= 0x20;
    dir.Write(archive, bytes);
}

TEST(PkunzipTest, ASoundArchivePasses) {
    TempDir dir;
    dir.Write("src/a.txt", Payload);
    dir.Write("src/b.txt", std::string(10000, 'b'));
    Shell(dir.Root(), "zip -qr a.zip src && tar czf a.tgz src");
    for (const char* archive : {"a.zip", "a.tgz"}) {
        RunResult run = Pkunzip({"-t", archive}, In(dir.Root()));
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_NE(run.Out.find("    testing: src/a.txt  OK\n"), std::string::npos) << run.Out;
        EXPECT_NE(run.Out.find(std::string("No errors in ") + archive + "\n"), std::string::npos)
            << run.Out;
    }
    EXPECT_EQ(dir.Listing(),
              (std::vector<std::string>{"a.tgz", "a.zip", "src", "src/a.txt", "src/b.txt"}));
}

// A stored entry has nothing but its CRC to give the damage away.
TEST(PkunzipTest, ABadCrcFailsTheTestAndTheExtraction) {
    TempDir dir;
    dir.Write("src/a.txt", Payload);
    dir.Write("src/b.txt", "b\n");
    Shell(dir.Root(), "zip -q0r a.zip src");
    Damage(dir, "a.zip", Payload);
    RunResult run = Pkunzip({"/T", "a.zip"}, In(dir.Root()));
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Out.find("    testing: src/a.txt  failed\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("    testing: src/b.txt  OK\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Err.find("PKUNZIP: src/a.txt: "), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("CRC"), std::string::npos) << run.Err;
    // Unpacked, the damaged file never takes its name.
    run = Pkunzip({"a.zip", "out"}, In(dir.Root()));
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(dir.Listing("out"), (std::vector<std::string>{"src", "src/b.txt"}));
}

TEST(PkunzipTest, DamagedCompressedArchivesFail) {
    TempDir dir;
    std::string noise;
    for (int i = 0; i < 200000; ++i) noise += static_cast<char>((i * 7919 + i / 251) % 253);
    dir.Write("src/a.txt", noise);
    dir.Write("src/b.txt", Payload);
    Shell(dir.Root(),
          "tar czf a.tgz src && tar cJf a.txz src && zip -qr a.zip src && "
          "head -c $(($(wc -c < a.tgz) / 2)) a.tgz > cut.tgz && head -c $(($(wc -c < a.txz) / 2)) a.txz "
          "> cut.txz");
    // The last bytes of a gzip member are its CRC and length.
    std::string tgz = dir.Read("a.tgz");
    tgz[tgz.size() - 6] ^= 0x01;
    dir.Write("crc.tgz", tgz);
    std::string zip = dir.Read("a.zip");
    zip[zip.find("src/a.txt") + 40] ^= 0x55;  // inside the deflated data
    dir.Write("bad.zip", zip);
    for (const char* archive : {"cut.tgz", "cut.txz", "crc.tgz", "bad.zip"}) {
        RunResult run = Pkunzip({"-t", archive}, In(dir.Root()));
        EXPECT_EQ(run.Status, 1) << archive << "\n" << run.Out << run.Err;
        EXPECT_NE(run.Err, "") << archive;
    }
}

}  // namespace
}  // namespace pkunzip_test
