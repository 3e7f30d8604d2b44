/*
 * Gives the game its millisecond clock and its idle sleep, from the system's monotonic clock and
 * the window system's wait, or from a scripted clock that g_scriptedClock points to without owning
 * it.
 */
#include "platform/Clock.h"

#include <ctime>

#include "platform/SdlWindow.h"

namespace platform {

namespace {

ScriptedClock* g_scriptedClock = nullptr;

}  // namespace

uint32_t GetTickCount()
{
    if (g_scriptedClock) {
        if (g_scriptedClock->onRead)
            g_scriptedClock->onRead();
        return g_scriptedClock->now;
    }
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t milliseconds = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(milliseconds);
}

int64_t NanosecondsUntilTicksPass(uint32_t milliseconds)
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    constexpr int64_t kNanosecondsPerTick = 1000000;
    // The part of the current tick already gone is taken off: at 5.3 ms, asking for 2 gives
    // 1,700,000 ns, which ends on the tick at 7.
    return int64_t{ milliseconds } * kNanosecondsPerTick - now.tv_nsec % kNanosecondsPerTick;
}

void IdleWait(uint32_t milliseconds)
{
    if (g_scriptedClock) {
        g_scriptedClock->lastIdleLimit = milliseconds;
        if (g_scriptedClock->onIdle)
            g_scriptedClock->onIdle();
        g_scriptedClock->now += g_scriptedClock->idleStep;
        return;
    }
    WaitForInput(milliseconds);
}

void UseScriptedClock(ScriptedClock* clock)
{
    g_scriptedClock = clock;
}

}  // namespace platform
