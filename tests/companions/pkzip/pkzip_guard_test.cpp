#include <zip.h>

#include "pkzip_fixture.h"

// What PKZIP must not touch: files outside the working directory that an
// archive's entry names, and entries whose names only begin like the one typed.

namespace {
constexpr std::time_t Old = 946684800;    // 2000-01-01
constexpr std::time_t Newer = 978307200;  // 2001-01-01

// Writes an archive whose entries carry exactly these names, as a hostile
// archive from elsewhere may.
void WriteArchive(const std::string& path,
                  const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr) << "libzip error " << error;
    for (const auto& [name, text] : entries) {
        zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
        zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << name << ": " << zip_strerror(archive);
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), Old, 0);
    }
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

// An entry's text as libzip reads it, which takes names unzip would refuse.
std::string EntryText(const std::string& path, const std::string& name) {
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, nullptr);
    if (archive == nullptr) return "(no archive)";
    std::string text;
    if (zip_file_t* file = zip_fopen(archive, name.c_str(), 0)) {
        char buffer[256];
        for (zip_int64_t got; (got = zip_fread(file, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(got));
        zip_fclose(file);
    } else {
        text = "(no entry)";
    }
    zip_discard(archive);
    return text;
}

struct EscapingEntryTest : PkzipTest, ::testing::WithParamInterface<const char*> {};

// Update and freshen without names look at the files the entries name; an
// entry that climbs out of the working directory must lead to no file, or a
// newer victim.txt beside it would be read into the archive and, with m, deleted.
TEST_P(EscapingEntryTest, AnEntryNamingAFileOutsideIsLeftAlone) {
    c.Write("victim.txt", "the user's own");
    SetTime("victim.txt", Newer);
    c.Write("work/a.txt", "a new");
    SetTime("work/a.txt", Newer);
    WriteArchive(c.Path("work/arc.zip"),
                 {{"a.txt", "a old"}, {"../victim.txt", "old"}, {"x/../../victim.txt", "old"}});

    ProgramRun run = Pkzip({GetParam(), "arc"}, "work");
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(c.Read("victim.txt"), "the user's own") << run.Output;
    EXPECT_EQ(run.Output.find("victim"), std::string::npos) << run.Output;
    EXPECT_EQ(Printed("work/arc.zip", "a.txt"), "a new");
    EXPECT_EQ(EntryText(c.Path("work/arc.zip"), "../victim.txt"), "old");
    EXPECT_EQ(EntryText(c.Path("work/arc.zip"), "x/../../victim.txt"), "old");
}

INSTANTIATE_TEST_SUITE_P(UpdateAndFreshen, EscapingEntryTest,
                         ::testing::Values("-u", "-f", "-um", "-fm"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name;
                             for (const char* c = info.param; *c != '\0'; ++c)
                                 if (*c != '-') name += *c;
                             return name;
                         });

// A name without a pattern takes that entry and, as a directory, what it
// holds; never the entries whose names merely begin the same way.
TEST_F(PkzipTest, DeleteTakesTheNamedEntryNotThoseThatBeginAlike) {
    c.Write("dir/doc/x.txt", "x");
    c.Write("dir/document.txt", "document");
    c.Write("dir/docs.txt", "docs");
    c.Write("dir/doc.txt", "doc.txt");
    ASSERT_EQ(Pkzip({"-r", "tree", "doc", "document.txt", "docs.txt", "doc.txt"}, "dir").Status, 0);

    ProgramRun run = Pkzip({"-d", "dir/tree", "doc"});
    ASSERT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(Listed("dir/tree.zip"), (Names{"document.txt", "docs.txt", "doc.txt"}));
    EXPECT_NE(run.Output.find("deleting: doc/x.txt"), std::string::npos) << run.Output;

    run = Pkzip({"-d", "dir/tree", "DOC"});
    EXPECT_NE(run.Status, 0) << run.Output;
    EXPECT_NE(run.Output.find("DOC is not in"), std::string::npos) << run.Output;
    EXPECT_EQ(Listed("dir/tree.zip"), (Names{"document.txt", "docs.txt", "doc.txt"}));
}
}  // namespace
