#pragma once
#include <chrono>

// The PC clock ticks 18.2 times a second; pauses are counted in its ticks.
constexpr auto ClockTick = std::chrono::microseconds(54945);
