#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "filelist/merge_split.h"
#include "platform/ascii_case.h"

namespace {

using Runs = std::vector<std::vector<std::string>>;

// The file list's order: the name in upper case first, then as it is.
std::tuple<std::string, std::string> KeyOf(const std::string& name) {
    std::string upper = name;
    for (char& c : upper) c = AsciiUpper(c);
    return {upper, name};
}

// Each run sorted, as a listing thread leaves its share.
Runs SortedRuns(Runs runs) {
    for (auto& run : runs)
        std::sort(run.begin(), run.end(),
                  [](const std::string& a, const std::string& b) { return KeyOf(a) < KeyOf(b); });
    return runs;
}

// How many of each run are among the `rank` first of all, by sorting them together.
std::vector<std::size_t> CountedCut(const Runs& runs, std::size_t rank) {
    std::vector<std::pair<std::tuple<std::string, std::string>, std::size_t>> all;
    for (std::size_t r = 0; r < runs.size(); ++r)
        for (const std::string& name : runs[r]) all.push_back({KeyOf(name), r});
    std::sort(all.begin(), all.end());
    std::vector<std::size_t> cut(runs.size(), 0);
    for (std::size_t i = 0; i < rank; ++i) ++cut[all[i].second];
    return cut;
}

struct CutCase {
    const char* What;
    Runs Names;
};

const CutCase Cases[] = {
    {"two runs of uneven size", {{"b", "d", "f", "h", "j", "l", "n"}, {"a", "c"}}},
    {"one run empty", {{}, {"x", "y", "z"}}},
    {"the other run empty", {{"x", "y", "z"}, {}}},
    {"every run empty but one of several", {{}, {"m", "n"}, {}, {}}},
    {"all of one run before all of the other", {{"q", "r", "s"}, {"a", "b", "c", "d"}}},
    {"names equal up to case", {{"SAME", "same", "Same"}, {"sAme", "saME", "SaMe", "samE"}}},
    {"names equal up to case and others", {{"a", "SAME", "z"}, {"same", "B", "Same"}, {"sAME"}}},
    {"four runs interleaved", {{"a", "e", "i"}, {"b", "f", "j", "m"}, {"c", "g"}, {"d", "h", "k", "l"}}},
};

}  // namespace

// A merge cut at any place leaves each thread the files a whole merge would
// have put there, whatever the runs' sizes and however alike their names.
TEST(MergeCut, CountsEachRunsFilesAmongTheFirstOnes) {
    for (const CutCase& c : Cases) {
        Runs runs = SortedRuns(c.Names);
        std::vector<std::size_t> lengths;
        std::size_t total = 0;
        for (const auto& run : runs) lengths.push_back(run.size()), total += run.size();
        auto before = [&runs](std::size_t r, std::size_t i, std::size_t s, std::size_t j) {
            return KeyOf(runs[r][i]) < KeyOf(runs[s][j]);
        };
        for (std::size_t rank = 0; rank <= total; ++rank)
            EXPECT_EQ(MergeCut(lengths, rank, before), CountedCut(runs, rank))
                << c.What << ", cut at " << rank;
    }
}
