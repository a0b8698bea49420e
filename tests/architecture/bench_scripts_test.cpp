#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

std::string WholeFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// bench/run-all runs every bench/*.sh as a benchmark, without arguments; a
// script that another one calls by its path is a helper and belongs in bench/lib.
TEST(BenchScripts, NoBenchmarkIsCalledByAnotherScript) {
    const fs::path bench = BENCH_ROOT;
    std::vector<fs::path> benchmarks, scripts;
    for (const auto& entry : fs::recursive_directory_iterator(bench)) {
        if (!entry.is_regular_file()) continue;
        scripts.push_back(entry.path());
        if (entry.path().parent_path() == bench && entry.path().extension() == ".sh")
            benchmarks.push_back(entry.path());
    }
    ASSERT_FALSE(benchmarks.empty());
    for (const fs::path& script : scripts) {
        std::string text = WholeFile(script);
        for (const fs::path& benchmark : benchmarks) {
            if (benchmark == script) continue;  // its own usage line names it
            EXPECT_EQ(text.find("/" + benchmark.filename().string()), std::string::npos)
                << script.filename() << " calls " << benchmark.filename();
        }
    }
}
