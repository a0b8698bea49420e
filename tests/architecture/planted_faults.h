#pragma once

// Faults planted one at a time in a copy of the tree, to show a check the
// faults it must find.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Where a fault goes, the text that plants it, and words the finding must hold.
struct PlantedFault {
    const char* Where;
    const char* Text;
    const char* Why;
};

// `findWith` plants a fault, runs the check, takes the fault out again and
// returns what the check found: each fault must be found alone, for its reason.
inline void ExpectEachFoundAlone(
    const std::vector<PlantedFault>& faults,
    const std::function<std::vector<std::string>(const PlantedFault&)>& findWith) {
    for (const PlantedFault& fault : faults) {
        SCOPED_TRACE(std::string(fault.Where) + ": " + fault.Text);
        std::vector<std::string> found = findWith(fault);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_NE(found[0].find(fault.Why), std::string::npos) << found[0];
    }
}
