#include "platform/keyboard.h"

int Keyboard::ReadKey() {
    if (!pending_.empty()) {
        int key = pending_.front();
        pending_.pop_front();
        return key;
    }
    int key = 0;
    while (key == 0) key = Arrive(Forever);
    return key;
}

int Keyboard::PollKey() {
    if (!pending_.empty()) return ReadKey();
    return Arrive(Timeout::zero());
}

bool Keyboard::WaitForKey(Timeout timeout) {
    if (!pending_.empty()) return true;
    int key = Arrive(timeout);
    if (key == 0) return false;
    pending_.push_back(key);
    return true;
}

void Keyboard::DiscardWaiting() {
    pending_.clear();
    DropTyped();
}

void Keyboard::QueueKeys(const std::vector<int>& keys) {
    pending_.assign(keys.begin(), keys.end());
}
