#include "platform/Clock.h"

#include <SDL.h>

#include <ctime>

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

void IdleWait()
{
    if (g_scriptedClock) {
        if (g_scriptedClock->onIdle)
            g_scriptedClock->onIdle();
        g_scriptedClock->now += g_scriptedClock->idleStep;
        return;
    }
    const timespec pause { 0, 1000 * 1000 };
    nanosleep(&pause, nullptr);
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_PumpEvents();
}

void UseScriptedClock(ScriptedClock* clock)
{
    g_scriptedClock = clock;
}

}  // namespace platform
