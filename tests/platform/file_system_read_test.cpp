/*
 * Checks ReadSmallFile, which fills a string with a whole regular file or returns an error number.
 * The tests cover binary content, the size limit, files whose stated size is wrong, and things
 * that are not regular files. A refusal must also empty the caller's string, so that old content
 * is never mistaken for the file's.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/file_system.h"
#include "temp_tree.h"

namespace {
class ReadingSmallFiles : public ::testing::Test {
protected:
    TempTree t;
    FileSystem fs{{{'C', t.Root()}}, t.Root()};
};

TEST_F(ReadingSmallFiles, GivesEveryByteOfTheFile) {
    // The length is given because the data holds a zero byte, at which a plain literal would end.
    const std::string data("EDIT,/x\r\nc:\\\0\xb3\xc4\x1a tail", 22);
    ::chmod(t.Write("TROV.CFG", data).c_str(), 0444);  // read-only files read as well
    t.Link("cfglink", t.At("TROV.CFG"));
    t.Write("empty", "");
    std::string content;
    ASSERT_EQ(fs.ReadSmallFile(t.At("TROV.CFG"), content), 0);
    EXPECT_EQ(content, data);
    ASSERT_EQ(fs.ReadSmallFile(t.At("cfglink"), content), 0);
    EXPECT_EQ(content, data);
    // The string still holds the previous file, so an empty result shows that it was replaced.
    ASSERT_EQ(fs.ReadSmallFile(t.At("empty"), content), 0);
    EXPECT_EQ(content, "");
}

TEST_F(ReadingSmallFiles, AFileOverTheLimitIsRefused) {
    t.Write("ten", "0123456789");
    std::string content;
    // The limit is inclusive: ten bytes pass with a limit of 10 and fail with 9.
    EXPECT_EQ(fs.ReadSmallFile(t.At("ten"), content, 10), 0);
    EXPECT_EQ(content, "0123456789");
    EXPECT_EQ(fs.ReadSmallFile(t.At("ten"), content, 9), EFBIG);
    EXPECT_EQ(content, "");
    t.Write("limit", std::string(FileSystem::SmallFileLimit, 'x'));
    // Without a third argument SmallFileLimit applies; one byte more than that is refused.
    t.Write("over", std::string(FileSystem::SmallFileLimit + 1, 'x'));
    EXPECT_EQ(fs.ReadSmallFile(t.At("limit"), content), 0);
    EXPECT_EQ(content.size(), FileSystem::SmallFileLimit);
    EXPECT_EQ(fs.ReadSmallFile(t.At("over"), content), EFBIG);
}

// A size of 0 says nothing on proc, whose files are made as they are read.
TEST_F(ReadingSmallFiles, AFileLongerThanItsSizeIsReadToItsEnd) {
    struct stat info {};
    if (::stat("/proc/self/status", &info) != 0 || info.st_size != 0)
        GTEST_SKIP() << "no proc file system here";
    std::string content;
    ASSERT_EQ(fs.ReadSmallFile("/proc/self/status", content), 0);
    EXPECT_EQ(content.rfind("Name:", 0), 0u) << content.substr(0, 40);
    // The stated size of 0 would pass a limit of 8, so the limit has to be applied to the bytes
    // actually read.
    EXPECT_EQ(fs.ReadSmallFile("/proc/self/status", content, 8), EFBIG);
}

TEST_F(ReadingSmallFiles, WhatIsNotARegularFileIsNeverOpened) {
    ASSERT_EQ(::mkfifo(t.At("fifo").c_str(), 0644), 0);
    t.Link("fifolink", t.At("fifo"));
    t.Link("zerolink", "/dev/zero");
    t.Link("broken", t.At("nowhere"));
    t.Dir("dir");
    struct Case {
        std::string path;
        int error;
    };
    // Links are judged by what they lead to, so fifolink and zerolink fail as their targets do.
    const Case cases[] = {
        {t.At("fifo"), EPERM},                            // no writer: opening it would wait
        {t.At("fifolink"), EPERM}, {"/dev/zero", EPERM},  // never ends
        {t.At("zerolink"), EPERM}, {t.At("dir"), EISDIR},
        {t.At("missing"), ENOENT}, {t.At("broken"), ENOENT},
    };
    for (const auto& k : cases) {
        // Filled beforehand so that a refusal which left the string alone would show.
        std::string content = "left over";
        EXPECT_EQ(fs.ReadSmallFile(k.path, content), k.error) << k.path;
        EXPECT_EQ(content, "") << k.path;
    }
}
}  // namespace
