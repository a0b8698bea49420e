#pragma once

// The built PKZIP run on a temporary drive C:, and what Info-ZIP's unzip
// makes of the archives it writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>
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
    // The names `unzip -l` lists, in the archive's order.
    std::vector<std::string> Listed(const std::string& archive) const {
        ProgramRun run = Unzip({"-l", c.Path(archive)});
        EXPECT_EQ(run.Status, 0) << run.Output;
        std::vector<std::string> names;
        const std::regex line(R"(^\s*\d+\s+\d{4}-\d\d-\d\d \d\d:\d\d   (.+)$)");
        std::istringstream lines(run.Output);
        std::smatch match;
        for (std::string text; std::getline(lines, text);)
            if (std::regex_match(text, match, line)) names.push_back(match[1]);
        return names;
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
