#pragma once

// The built PKZIP run on a temporary drive C:, and what Info-ZIP's unzip
// makes of the archives it writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <sys/time.h>
#include <vector>

#include "drive.h"
#include "run_program.h"

struct PkzipTest : ::testing::Test {
    Drive c{"C"};

    std::vector<std::string> Environment() const {
        return {"TROV_DRIVES=C=" + c.Root(), "HOME=" + c.Root(), "PATH=/usr/bin:/bin", "TZ=UTC"};
    }
    // PKZIP with these arguments, started in a directory of the drive.
    ProgramRun Pkzip(const std::vector<std::string>& args, const std::string& dir = "",
                     const std::function<void()>& inChild = {}) const {
        std::vector<std::string> all{PKZIP_PATH};
        all.insert(all.end(), args.begin(), args.end());
        return RunProgram(all, c.Path(dir), Environment(), inChild);
    }
    ProgramRun Unzip(const std::vector<std::string>& args) const {
        std::vector<std::string> all{"/usr/bin/unzip"};
        all.insert(all.end(), args.begin(), args.end());
        return RunProgram(all, c.Root(), Environment());
    }
    // The names `unzip -l` lists, in the archive's order: the rows between
    // the rules, after length, date and time.
    std::vector<std::string> Listed(const std::string& archive) const {
        ProgramRun run = Unzip({"-l", c.Path(archive)});
        EXPECT_EQ(run.Status, 0) << run.Output;
        std::vector<std::string> names;
        std::istringstream lines(run.Output);
        int rules = 0;
        for (std::string text; std::getline(lines, text);) {
            if (text.starts_with("---")) ++rules;
            else if (rules == 1) names.push_back(NameInRow(text));
        }
        return names;
    }
    static std::string NameInRow(const std::string& row) {
        std::size_t at = 0;
        for (int field = 0; field < 3; ++field) {
            at = row.find_first_not_of(' ', at);
            at = row.find(' ', at);
        }
        return at == std::string::npos ? row : row.substr(row.find_first_not_of(' ', at));
    }
    // `unzip -t` finds every entry sound.
    void ExpectSound(const std::string& archive) const {
        ProgramRun run = Unzip({"-t", c.Path(archive)});
        EXPECT_EQ(run.Status, 0) << run.Output;
        EXPECT_NE(run.Output.find("No errors detected"), std::string::npos) << run.Output;
    }
    std::string Printed(const std::string& archive, const std::string& entry) const {
        return Unzip({"-p", c.Path(archive), entry}).Output;
    }
    // Sets a file's time of last change, seconds since 1970.
    void SetTime(const std::string& relative, std::time_t seconds) const {
        const struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
        ::utimes(c.Path(relative).c_str(), times);
    }
    // Names left in a directory by a run, the archive's temporary file included.
    std::vector<std::string> FilesIn(const std::string& dir = "") const;
};

inline std::vector<std::string> PkzipTest::FilesIn(const std::string& dir) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(c.Path(dir)))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

using Names = std::vector<std::string>;
