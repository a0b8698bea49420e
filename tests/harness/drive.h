#pragma once
#include <string>

#include "temp_dir.h"

// A temporary directory that a test maps as one drive letter; removed at the end.
class Drive : public TempDir {
public:
    explicit Drive(std::string letter = "C");

    const std::string& Letter() const { return letter_; }
    // Sets the time of last change, local time "YYYY-MM-DD hh:mm:ss".
    void Touch(const std::string& relative, const std::string& localTime) const;
    // An executable /bin/sh script with the given body.
    void WriteScript(const std::string& relative, const std::string& body) const;

private:
    std::string letter_;
};
