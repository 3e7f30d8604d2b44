#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Milliseconds since the system started, cut to 32 bits, so the count wraps after about 49.7 days.
// Always compare two ticks by unsigned subtraction.
uint32_t GetTickCount();

// Waits a moment (at most about 1 ms) and refreshes the window system's input, so that a key polled
// right afterwards is current. The frame wait calls it between its checks.
void IdleWait();

// Tests script time: while a scripted clock is in use, GetTickCount() runs `onRead` (if set) and
// returns `now`, and IdleWait() runs `onIdle` (if set), then adds `idleStep` to `now`; nothing sleeps.
struct ScriptedClock {
    uint32_t now = 0;
    uint32_t idleStep = 1;
    std::function<void()> onIdle;
    std::function<void()> onRead;
};
void UseScriptedClock(ScriptedClock* clock);  // nullptr returns to the real clock

}  // namespace platform
