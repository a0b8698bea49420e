#pragma once
#include <chrono>
#include <deque>
#include <vector>

// The keyboard as TROV expects it: PC key codes (see key_codes.h), a queue of
// pending keys in front of whatever the device delivers.
class Keyboard {
public:
    using Timeout = std::chrono::microseconds;
    static constexpr Timeout Forever = Timeout::max();

    virtual ~Keyboard() = default;

    // Waits for one key and takes it.
    int ReadKey();
    // Takes a key when one is waiting; 0 otherwise.
    int PollKey();
    // Waits up to the timeout for a key; the key stays pending.
    bool WaitForKey(Timeout timeout);
    // Drops every key typed so far.
    void DiscardWaiting();
    // Replaces the pending keys; they are read before anything typed.
    void QueueKeys(const std::vector<int>& keys);

protected:
    // The next key from the device within the timeout, 0 when none came.
    virtual int Arrive(Timeout timeout) = 0;
    // Drops what the device holds already typed.
    virtual void DropTyped() {}

private:
    std::deque<int> pending_;
};
