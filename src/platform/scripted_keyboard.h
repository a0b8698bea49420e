#pragma once
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

// Thrown when a program keeps reading keys long after its script ran out.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("key script exhausted") {}
};

// Keys for tests. Each scripted key is typed at the moment the program next
// looks at the keyboard, so pauses end at once and discarding drops nothing
// that was not yet typed; the keys of a burst (Burst) are typed together, so
// discarding drops the rest of it. A paste (Paste) arrives as one input. An
// exhausted script answers Esc a few times, then throws, so no test can hang.
class ScriptedKeyboard : public Keyboard {
public:
    static constexpr int SpareEscapes = 8;
    // Script entries that are no key: they enclose a paste's characters or a burst.
    static constexpr int PasteBegin = 0x7ff0;
    static constexpr int PasteEnd = 0x7ff1;
    static constexpr int BurstBegin = 0x7ff2;
    static constexpr int BurstEnd = 0x7ff3;

    ScriptedKeyboard() = default;
    explicit ScriptedKeyboard(std::vector<int> keys) : script_(keys.begin(), keys.end()) {}

    // The script entries of a paste of `text` (host text, UTF-8).
    static std::vector<int> Paste(std::string_view text);
    // The script entries of keys that arrive together, as from a fast typist.
    static std::vector<int> Burst(const std::vector<int>& keys);

    void Type(int key) { script_.push_back(key); }
    void Type(std::string_view text);
    // Esc answers given after the script ran out.
    int Overruns() const { return overruns_; }
    bool Exhausted() const { return script_.empty(); }

protected:
    int Arrive(Timeout timeout) override;
    std::string TakePasted() override;
    void DropTyped() override;

private:
    int NextEntry();
    std::deque<int> script_;
    std::string pasted_;
    bool inBurst_ = false;
    int overruns_ = 0;
};
