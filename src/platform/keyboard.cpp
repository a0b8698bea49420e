#include "platform/keyboard.h"

#include "platform/key_codes.h"

bool KeyInput::IsPaste() const { return Code == Key::Paste; }

KeyInput Keyboard::Received(int code) {
    if (code == Key::Paste) return {code, TakePasted()};
    return {code, {}};
}

KeyInput Keyboard::ReadInput() {
    if (!pending_.empty()) {
        KeyInput input = std::move(pending_.front());
        pending_.pop_front();
        return input;
    }
    int code = 0;
    while (code == 0) code = Arrive(Forever);
    return Received(code);
}

int Keyboard::ReadKey() {
    for (;;) {
        KeyInput input = ReadInput();
        if (!input.IsPaste()) return input.Code;
    }
}

int Keyboard::PollKey() {
    while (!pending_.empty()) {
        KeyInput input = ReadInput();
        if (!input.IsPaste()) return input.Code;
    }
    for (;;) {
        int code = Arrive(Timeout::zero());
        if (code != Key::Paste) return code;
        TakePasted();
    }
}

bool Keyboard::WaitForKey(Timeout timeout) {
    if (!pending_.empty()) return true;
    int code = Arrive(timeout);
    if (code == 0) return false;
    pending_.push_back(Received(code));
    return true;
}

void Keyboard::DiscardWaiting() {
    pending_.clear();
    DropTyped();
}

void Keyboard::QueueKeys(const std::vector<int>& keys) {
    pending_.clear();
    for (int key : keys) pending_.push_back({key, {}});
}
