#include "platform/scripted_keyboard.h"

#include <utility>

#include "platform/key_codes.h"

std::vector<int> ScriptedKeyboard::Paste(std::string_view text) {
    std::vector<int> entries{PasteBegin};
    for (char c : text) entries.push_back(static_cast<unsigned char>(c));
    entries.push_back(PasteEnd);
    return entries;
}

std::vector<int> ScriptedKeyboard::Burst(const std::vector<int>& keys) {
    std::vector<int> entries{BurstBegin};
    entries.insert(entries.end(), keys.begin(), keys.end());
    entries.push_back(BurstEnd);
    return entries;
}

void ScriptedKeyboard::Type(std::string_view text) {
    for (char c : text) script_.push_back(static_cast<unsigned char>(c));
}

// The next key of the script, a paste, or 0 when the script has run out.
int ScriptedKeyboard::NextEntry() {
    while (!script_.empty()) {
        int entry = script_.front();
        script_.pop_front();
        if (entry == BurstBegin || entry == BurstEnd) {
            inBurst_ = entry == BurstBegin;
            continue;
        }
        if (entry != PasteBegin) return entry;
        pasted_.clear();
        while (!script_.empty() && script_.front() != PasteEnd) {
            pasted_ += static_cast<char>(script_.front());
            script_.pop_front();
        }
        if (!script_.empty()) script_.pop_front();
        return Key::Paste;
    }
    return 0;
}

int ScriptedKeyboard::Arrive(Timeout timeout) {
    if (int entry = NextEntry()) return entry;
    // A bounded wait that sees no key is normal; only a program that insists
    // on a key it will never get is answered, and stopped.
    if (timeout != Forever) return 0;
    if (++overruns_ > SpareEscapes) throw ScriptExhausted();
    return Key::Esc;
}

std::string ScriptedKeyboard::TakePasted() { return std::exchange(pasted_, {}); }

void ScriptedKeyboard::DropTyped() {
    while (inBurst_ && !script_.empty()) {
        int entry = script_.front();
        script_.pop_front();
        if (entry == BurstEnd) inBurst_ = false;
    }
}
