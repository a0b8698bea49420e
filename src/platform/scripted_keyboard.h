#pragma once
#include <deque>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

// Thrown when a program keeps reading keys long after its script ran out.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("key script exhausted") {}
};

// Keys for tests. Each scripted key is typed at the moment the program next
// looks at the keyboard, so pauses end at once and discarding drops nothing
// that was not yet typed. An exhausted script answers Esc a few times, then
// throws, so no test can hang.
class ScriptedKeyboard : public Keyboard {
public:
    static constexpr int SpareEscapes = 8;

    ScriptedKeyboard() = default;
    explicit ScriptedKeyboard(std::vector<int> keys) : script_(keys.begin(), keys.end()) {}

    void Type(int key) { script_.push_back(key); }
    void Type(std::string_view text);
    // Esc answers given after the script ran out.
    int Overruns() const { return overruns_; }
    bool Exhausted() const { return script_.empty(); }

protected:
    int Arrive(Timeout timeout) override;

private:
    std::deque<int> script_;
    int overruns_ = 0;
};
