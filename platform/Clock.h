#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Milliseconds since the system started, cut to 32 bits, so the count wraps after about 49.7 days.
// Always compare two ticks by unsigned subtraction.
uint32_t GetTickCount();

// Sleeps until the window system has input (a key pressed, say) or the milliseconds have passed, and
// refreshes the input when some came, so that a key polled right afterwards is current. Where the
// window system cannot wake the sleep on input, it sleeps a few milliseconds at most; a headless one,
// without any input, sleeps the whole time. The frame wait calls it with the time left of the frame.
void IdleWait(uint32_t milliseconds);

// Tests script time: while a scripted clock is in use, GetTickCount() runs `onRead` (if set) and
// returns `now`, and IdleWait() keeps the time it was asked to wait in `lastIdleLimit`, runs `onIdle`
// (if set), then adds `idleStep` to `now`; nothing sleeps.
struct ScriptedClock {
    uint32_t now = 0;
    uint32_t idleStep = 1;
    uint32_t lastIdleLimit = 0;
    std::function<void()> onIdle;
    std::function<void()> onRead;
};
void UseScriptedClock(ScriptedClock* clock);  // nullptr returns to the real clock

}  // namespace platform
