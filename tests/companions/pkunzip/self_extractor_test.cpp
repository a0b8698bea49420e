// A self-extracting archive is a program with an archive after it: whether or
// not its offsets were counted anew for the program in front, the entries are
// found where they lie.

#include <gtest/gtest.h>

#include "pkunzip_harness.h"

namespace pkunzip_test {
namespace {

TEST(PkunzipSelfExtractor, AProgramInFrontOfTheEntriesIsPassedOver) {
    struct Case {
        std::string Name, Make;
    };
    const Case cases[] = {
        {"offsets counted from the file's start", "cat stub a.zip > case && zip -qA case"},
        {"offsets left as they were", "cat stub a.zip > case"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        Shell(dir.Root(),
              "printf '#!/bin/sh\\necho a program first\\nexit 0\\n' > stub && mkdir src && "
              "echo first > src/one.txt && echo second > src/two.txt && zip -qr a.zip src && " +
                  c.Make);
        RunResult test = Pkunzip({"-t", "case"}, In(dir.Root()));
        EXPECT_EQ(test.Status, 0) << test.Err;
        RunResult list = Pkunzip({"-v", "case"}, In(dir.Root()));
        EXPECT_EQ(list.Status, 0) << list.Err;
        EXPECT_NE(list.Out.find("src/two.txt"), std::string::npos) << list.Out;
        RunResult unpack = Pkunzip({"case", "out"}, In(dir.Root()));
        EXPECT_EQ(unpack.Status, 0) << unpack.Err;
        EXPECT_EQ(dir.Read("out/src/one.txt"), "first\n");
        EXPECT_EQ(dir.Read("out/src/two.txt"), "second\n");
    }
}

}  // namespace
}  // namespace pkunzip_test
