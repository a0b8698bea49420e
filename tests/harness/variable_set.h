#pragma once
#include <cstdlib>
#include <optional>
#include <string>

// One environment variable set for the length of a test, as the programs the
// commands start will read it; the old value comes back at the end.
class VariableSet {
public:
    VariableSet(std::string name, const std::string& value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) saved_ = old;
        ::setenv(name_.c_str(), value.c_str(), 1);
    }
    ~VariableSet() {
        if (saved_) ::setenv(name_.c_str(), saved_->c_str(), 1);
        else ::unsetenv(name_.c_str());
    }
    VariableSet(const VariableSet&) = delete;
    VariableSet& operator=(const VariableSet&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};
