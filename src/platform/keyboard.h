#pragma once
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// One thing the keyboard delivers: a key, or a paste (Code is Key::Paste) with
// its text as host (UTF-8) text, controls and line breaks kept.
struct KeyInput {
    int Code = 0;
    std::string Pasted;

    bool IsPaste() const;
};

// The keyboard as TROV expects it: PC key codes (see key_codes.h), a queue of
// pending keys in front of whatever the device delivers. A paste is one input,
// never a run of keys: only a reader that asks for pastes (ReadInput) gets it,
// every other read drops it whole.
class Keyboard {
public:
    using Timeout = std::chrono::microseconds;
    static constexpr Timeout Forever = Timeout::max();

    virtual ~Keyboard() = default;

    // Waits for one key and takes it.
    int ReadKey();
    // Waits for a key or a paste and takes it.
    KeyInput ReadInput();
    // Takes a key when one is waiting; 0 otherwise.
    int PollKey();
    // Waits up to the timeout for a key or a paste; it stays pending.
    bool WaitForKey(Timeout timeout);
    // Drops every key and paste typed so far.
    void DiscardWaiting();
    // Replaces the pending keys; they are read before anything typed.
    void QueueKeys(const std::vector<int>& keys);
    // `relayout` draws the screen again after every resize, and once before
    // the next wait; while it says the screen is too small, what is typed
    // waits unread (and every wait waits) until a resize makes room.
    void OnResize(std::function<bool()> relayout);

protected:
    // The next key from the device within the timeout, 0 when none came,
    // Key::Paste for a paste whose text TakePasted then gives, or Key::Resize.
    virtual int Arrive(Timeout timeout) = 0;
    virtual std::string TakePasted() { return {}; }
    // Drops what the device holds already typed.
    virtual void DropTyped() {}
    // True once the device can deliver nothing more.
    virtual bool InputEnded() const { return false; }

private:
    KeyInput Received(int code);
    // Arrive, with resizes handled: 0 also when a resize ended the wait.
    int Take(Timeout timeout);
    bool Relayout();
    std::deque<KeyInput> pending_;
    std::function<bool()> relayout_;
    bool sizeUnchecked_ = false;
    bool roomy_ = true;
    // Typed while the screen was too small.
    std::deque<KeyInput> held_;
};
