// Encrypted entries are left out with a word that says why; no passphrase
// is asked for, and the rest of the archive goes on.

#include <gtest/gtest.h>

#include "crafted_archive.h"
#include "pkunzip_harness.h"

namespace pkunzip_test {
namespace {

TEST(PkunzipEncrypted, EncryptedEntriesAreSaidToBeUnsupported) {
    struct Case {
        std::string Name;
        std::string Make;  // a.zip: s.txt encrypted, d/ and o.txt not
    };
    const Case cases[] = {
        {"zip -e",
         "echo secret > s.txt && echo open > o.txt && mkdir d && "
         "zip -q -e -P secret a.zip s.txt d && zip -q a.zip o.txt"},
        // libarchive's AES encryption, as bsdtar writes it, and a plain file added by zip.
        {"AES-256", ""},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        if (c.Make.empty()) {
            WriteCraftedArchive(dir.Path("a.zip"), Format::AesZip,
                                {File("s.txt", "secret\n"), Directory("d")});
            c.Make = "echo open > o.txt && zip -q a.zip o.txt";
        }
        Shell(dir.Root(), c.Make);
        RunResult run = Pkunzip({"a.zip", "out"}, In(dir.Root()));
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err, "PKUNZIP: s.txt: encrypted: not supported\n");
        EXPECT_EQ(run.Out.find("s.txt"), std::string::npos) << run.Out;
        EXPECT_EQ(dir.Listing("out"), (std::vector<std::string>{"d", "o.txt"}));
        EXPECT_EQ(dir.Read("out/o.txt"), "open\n");
        RunResult test = Pkunzip({"-t", "a.zip"}, In(dir.Root()));
        EXPECT_EQ(test.Status, 1);
        EXPECT_NE(test.Out.find("    testing: s.txt  failed\n"), std::string::npos) << test.Out;
        EXPECT_NE(test.Out.find("    testing: o.txt  OK\n"), std::string::npos) << test.Out;
        EXPECT_EQ(test.Err, "PKUNZIP: s.txt: encrypted: not supported\n");
    }
}

}  // namespace
}  // namespace pkunzip_test
