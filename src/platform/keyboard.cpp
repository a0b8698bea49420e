#include "platform/keyboard.h"

#include "platform/key_codes.h"

bool KeyInput::IsPaste() const { return Code == Key::Paste; }

KeyInput Keyboard::Received(int code) {
    if (code == Key::Paste) return {code, TakePasted()};
    return {code, {}};
}

bool Keyboard::Relayout() { return relayout_ ? relayout_() : true; }

// A resize ends a bounded wait, the screen drawn again; an unbounded one goes
// on. While the screen is too small nothing typed is taken, and the keys
// typed meanwhile come first once it grows.
int Keyboard::Take(Timeout timeout) {
    if (sizeUnchecked_) {
        sizeUnchecked_ = false;
        roomy_ = Relayout();
    }
    for (;;) {
        int code = Arrive(roomy_ ? timeout : Forever);
        if (code == Key::Resize) {
            roomy_ = Relayout();
            if (!roomy_) continue;
            bool typed = !held_.empty();
            while (!held_.empty()) {
                pending_.push_back(std::move(held_.front()));
                held_.pop_front();
            }
            if (typed || timeout != Forever) return 0;
            continue;
        }
        // Input that has ended (a hung up terminal) ends the program as Esc.
        if (roomy_ || code == 0 || InputEnded()) return code;
        held_.push_back(Received(code));
    }
}

void Keyboard::OnResize(std::function<bool()> relayout) {
    relayout_ = std::move(relayout);
    sizeUnchecked_ = true;
}

KeyInput Keyboard::ReadInput() {
    for (;;) {
        if (!pending_.empty()) {
            KeyInput input = std::move(pending_.front());
            pending_.pop_front();
            return input;
        }
        if (int code = Take(Forever)) return Received(code);
    }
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
        int code = Take(Timeout::zero());
        if (code == 0 && !pending_.empty()) return PollKey();
        if (code != Key::Paste) return code;
        TakePasted();
    }
}

bool Keyboard::WaitForKey(Timeout timeout) {
    if (!pending_.empty()) return true;
    int code = Take(timeout);
    if (code == 0) return !pending_.empty();
    pending_.push_back(Received(code));
    return true;
}

void Keyboard::DiscardWaiting() {
    pending_.clear();
    held_.clear();
    DropTyped();
}

void Keyboard::QueueKeys(const std::vector<int>& keys) {
    pending_.clear();
    for (int key : keys) pending_.push_back({key, {}});
}
