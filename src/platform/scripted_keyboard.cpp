#include "platform/scripted_keyboard.h"

#include "platform/key_codes.h"

void ScriptedKeyboard::Type(std::string_view text) {
    for (char c : text) script_.push_back(static_cast<unsigned char>(c));
}

int ScriptedKeyboard::Arrive(Timeout timeout) {
    if (!script_.empty()) {
        int key = script_.front();
        script_.pop_front();
        return key;
    }
    // A bounded wait that sees no key is normal; only a program that insists
    // on a key it will never get is answered, and stopped.
    if (timeout != Forever) return 0;
    if (++overruns_ > SpareEscapes) throw ScriptExhausted();
    return Key::Esc;
}
